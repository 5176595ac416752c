/*
 * Plays short scripts of battle steps against a fresh BattleOutcome and compares both the answers
 * along the way and the state at the end. The table's rows go through answerTo, which turns the
 * different return types of the outcome's methods into text, so that one loop can check them all.
 * A second test follows the flag that says whether the revive was used, which the table does not
 * look at.
 */
#include "ui/BattleOutcome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using State = BattleOutcome::State;
using LifeOut = BattleOutcome::LifeOut;

// One step of a battle and what the outcome answered to it.
enum class Step { LifeRanOut, Relive, Win, GiveUp, FinishPage };

// Calls the method that belongs to the step and words its result. The same "ignored" stands for
// LifeOut::Ignored and for a false from win, giveUp or finishPage, so a row reads alike whichever
// method turned the step down.
std::string answerTo(BattleOutcome& outcome, Step step) {
    switch (step) {
        case Step::LifeRanOut:
            switch (outcome.lifeRanOut()) {
                case LifeOut::OfferRelive:
                    return "offer relive";
                case LifeOut::Lose:
                    return "lose";
                case LifeOut::Ignored:
                    return "ignored";
            }
            // Reached if lifeRanOut returns a value outside the three cases. No row expects "?",
            // so such a value fails the comparison.
            return "?";
        case Step::Relive:
            // relive returns nothing to word, so a refused revive looks the same here as an
            // accepted one; the difference shows in later answers and in the final state.
            outcome.relive();
            return "-";
        case Step::Win:
            return outcome.win() ? "won" : "ignored";
        case Step::GiveUp:
            return outcome.giveUp() ? "lost" : "ignored";
        case Step::FinishPage:
            return outcome.finishPage() ? "page finished" : "ignored";
    }
    return "?";
}

// One script: answers holds one entry per step, in the same order, and state is what remains after
// the last step.
struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> answers;
    State state;
};

const Case kCases[] = {
    {"the first life out offers the revive",
     {Step::LifeRanOut},
     {"offer relive"},
     State::ReliveOffered},
    {"a revive plays on, the next life out loses",
     {Step::LifeRanOut, Step::Relive, Step::LifeRanOut},
     {"offer relive", "-", "lose"},
     State::Lost},
    {"life out while the offer is up changes nothing",
     {Step::LifeRanOut, Step::LifeRanOut},
     {"offer relive", "ignored"},
     State::ReliveOffered},
    {"closing the offer loses",
     {Step::LifeRanOut, Step::GiveUp},
     {"offer relive", "lost"},
     State::Lost},
    // Life out has already turned a battle to the offer or the loss; a level of no life at all
    // is still won.
    {"a clear map while playing wins", {Step::Win}, {"won"}, State::Won},
    {"a clear map under the offer is no win",
     {Step::LifeRanOut, Step::Win},
     {"offer relive", "ignored"},
     State::ReliveOffered},
    {"a win after the revive",
     {Step::LifeRanOut, Step::Relive, Step::Win},
     {"offer relive", "-", "won"},
     State::Won},
    {"a won battle stays won",
     {Step::Win, Step::Win, Step::LifeRanOut, Step::GiveUp, Step::Relive},
     {"won", "ignored", "ignored", "ignored", "-"},
     State::Won},
    {"a lost battle stays lost",
     {Step::GiveUp, Step::Win, Step::LifeRanOut, Step::GiveUp, Step::Relive},
     {"lost", "ignored", "ignored", "ignored", "-"},
     State::Lost},
    {"a revive that was not offered changes nothing", {Step::Relive}, {"-"}, State::Playing},
    {"only a won battle finishes its page, once",
     {Step::FinishPage, Step::Win, Step::FinishPage, Step::FinishPage},
     {"ignored", "won", "page finished", "ignored"},
     State::Won},
    {"a lost battle never finishes its page",
     {Step::GiveUp, Step::FinishPage},
     {"lost", "ignored"},
     State::Lost},
};

TEST(BattleOutcomeTest, EachBattleHasOneOutcome) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new outcome for each row, so no revive or loss carries over from the row before.
        BattleOutcome outcome;
        std::vector<std::string> answers;
        for (Step step : c.steps) {
            answers.push_back(answerTo(outcome, step));
        }
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(outcome.getState(), c.state);
    }
}

// The revive is offered once per battle: a revive does not give it back, and a battle whose
// revive was already used (as the HUD's flag can say) loses at once.
TEST(BattleOutcomeTest, TheReviveIsOfferedOncePerBattle) {
    BattleOutcome outcome;
    EXPECT_FALSE(outcome.isReliveUsed());
    EXPECT_EQ(outcome.lifeRanOut(), LifeOut::OfferRelive);
    // The offer itself uses up the revive: the flag is already set before relive is called.
    EXPECT_TRUE(outcome.isReliveUsed());
    outcome.relive();
    EXPECT_TRUE(outcome.isReliveUsed());

    BattleOutcome used;
    // Set before any life is lost, so the very first life out takes the losing branch instead of
    // the offer.
    used.setReliveUsed(true);
    EXPECT_EQ(used.lifeRanOut(), LifeOut::Lose);
    EXPECT_EQ(used.getState(), State::Lost);
}

}  // namespace
