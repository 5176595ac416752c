#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager steps it once per frame while its
// node runs, and stops and drops it when it is done.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Called when the action starts on `target`; an action may be started again after it stopped.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped early; the node stays where it is.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    void step(float dt) { advance(dt); }
    // Advances by dt seconds and returns the part of dt the action did not need because it ended
    // within it (0 while it still runs), so that what follows it can go on in the same frame.
    virtual double advance(double dt) = 0;
    // Sets the state at progress t, 0 at the start and 1 at the end.
    virtual void update(double t);
    // A fresh, unstarted copy (repeat and sequence restart copies of their parts).
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* target) { target_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    // Changes whenever the action is started or stopped. A composite compares it around a part's
    // step: a part's call-back may stop or restart the whole action, which must then not go on.
    unsigned getRunId() const { return runId_; }

    // Observed, not held: the action manager holds the node while it has actions.
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;

private:
    unsigned runId_ = 0;
};

}  // namespace engine
