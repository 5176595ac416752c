#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

// One finger (or the mouse) on the screen, in design points with the origin at the bottom left.
class Touch : public Ref {
public:
    // A mouse wheel's notch, given as a short drag that is called off at its end: it moves what
    // a drag moves and taps nothing. What acts as soon as a touch begins leaves this one alone.
    static constexpr int kWheelTouchId = 2;

    Touch(int id, Vec2 start) : id_(id), start_(start), previous_(start), location_(start) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

}  // namespace engine
