/*
 * Guards the steps of a battle's end: each call checks the current state and changes nothing where
 * its step does not apply, so repeated or late events are ignored.
 */
#include "ui/BattleOutcome.h"

BattleOutcome::LifeOut BattleOutcome::lifeRanOut() {
    if (state_ != State::Playing) {
        return LifeOut::Ignored;
    }
    if (reliveUsed_) {
        state_ = State::Lost;
        return LifeOut::Lose;
    }
    state_ = State::ReliveOffered;
    // The offer itself uses up the revive, so after relive() the next lifeRanOut() returns Lose.
    reliveUsed_ = true;
    return LifeOut::OfferRelive;
}

void BattleOutcome::relive() {
    if (state_ == State::ReliveOffered) {
        state_ = State::Playing;
    }
}

bool BattleOutcome::win() {
    if (state_ != State::Playing) {
        return false;
    }
    state_ = State::Won;
    return true;
}

bool BattleOutcome::giveUp() {
    if (state_ == State::Won || state_ == State::Lost) {
        return false;
    }
    state_ = State::Lost;
    return true;
}

bool BattleOutcome::finishPage() {
    if (state_ != State::Won || pageFinished_) {
        return false;
    }
    pageFinished_ = true;
    return true;
}
