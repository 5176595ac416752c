#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Node;
class Touch;

// A custom event: a name and a payload owned by the sender for the duration of the dispatch.
// Payloads are small structs, one type per event name.
class EventCustom {
public:
    EventCustom(std::string name, void* userData) : name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    void* userData_;
};

class EventListener : public Ref {
public:
    enum class Kind { Custom, TouchOneByOne };

    Kind getKind() const { return kind_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Set by the dispatcher.
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }
    unsigned getOrderAdded() const { return orderAdded_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    // Observed: the node's cleanup or destructor removes its listeners.
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned orderAdded_ = 0;
};

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;
    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return eventName_; }
    void invoke(EventCustom* event) const;

private:
    EventListenerCustom() : EventListener(Kind::Custom) {}
    std::string eventName_;
    Callback callback_;
};

// Touches one at a time. A listener whose onTouchBegan returns true claims the touch and gets its
// moves and end; with swallowing set, listeners after it never see the touch. The handlers are
// called in place, so state a handler keeps in its captures lasts; a handler must not replace
// itself while it runs.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    bool swallowTouches_ = false;
};

}  // namespace engine
