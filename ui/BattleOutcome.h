#pragma once

// How a battle ends. It is played until the base's life runs out, which offers the one revive of
// the battle, or loses it once the revive was used; a clear map wins it while it is played.
// A decided battle stays decided, and only a won battle can go on to finish its page (once).
class BattleOutcome {
public:
    enum class State { Playing, ReliveOffered, Won, Lost };
    enum class LifeOut { Ignored, OfferRelive, Lose };

    State getState() const { return state_; }
    bool isReliveUsed() const { return reliveUsed_; }
    void setReliveUsed(bool used) { reliveUsed_ = used; }

    // The base's life reached 0: what to show, if anything.
    LifeOut lifeRanOut();
    // The revive happened: the battle goes on if the revive was on offer.
    void relive();
    // Every wave spawned and no monster left; false, and nothing changes, unless the battle is
    // being played. Life that ran out has already left play, so a level that never had any life
    // is won like any other.
    bool win();
    // The player closed the revive offer; false once the battle is decided.
    bool giveUp();
    // The page's last level was won and the next level asked for; false unless won, and after
    // the first time.
    bool finishPage();

private:
    State state_ = State::Playing;
    bool reliveUsed_ = false;
    bool pageFinished_ = false;
};
