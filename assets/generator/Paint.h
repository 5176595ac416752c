#pragma once

#include "assets/generator/Colour.h"
#include "engine/core/Geometry.h"

namespace assetgen {

// What a shape is filled with: one colour, or a gradient between two colours along a line or
// outwards from a centre. Positions are in the canvas's drawing units.
class Paint {
public:
    static Paint solid(const Colour& colour);
    static Paint linear(engine::Vec2 from, const Colour& fromColour, engine::Vec2 to,
                        const Colour& toColour);
    // From top to bottom of a band, the common case for buttons and panels.
    static Paint vertical(float top, const Colour& topColour, float bottom,
                          const Colour& bottomColour);
    static Paint radial(engine::Vec2 centre, float radius, const Colour& inner,
                        const Colour& outer);

    Colour at(float x, float y) const;
    Paint scaledAlpha(float factor) const;

private:
    enum class Kind { Solid, Linear, Radial };

    Kind kind_ = Kind::Solid;
    Colour first_;
    Colour second_;
    engine::Vec2 origin_;
    engine::Vec2 axis_;
    float radius_ = 1;
};

}  // namespace assetgen
