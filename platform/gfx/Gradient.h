#pragma once

#include <cmath>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

namespace gfx {

// Colours at positions from 0 to 1 along a gradient. Between stops colours blend linearly (in RGBA, not
// premultiplied); before the first stop and after the last the end colours continue. A value.
struct Gradient {
    struct Stop {
        double location = 0;
        Color color;
        friend bool operator==(const Stop&, const Stop&) = default;
    };
    std::vector<Stop> stops;

    // Two colours from one end to the other.
    static Gradient between(Color start, Color end) { return { { { 0, start }, { 1, end } } }; }

    friend bool operator==(const Gradient&, const Gradient&) = default;
};

// A drop shadow cast by what is drawn while it is set: a blurred copy of the drawn shape's coverage in `color`,
// moved by `offset`. `blurRadius` is in points (0 gives a hard shadow) and `opacity` multiplies the colour's
// alpha, as a layer's shadow opacity does. The offset and blur are not changed by the current transform's
// rotation, only by its scale.
struct Shadow {
    Color color = Color::black();
    Size offset = { 0, -3 };
    double blurRadius = 3;
    double opacity = 1;

    // How far, in points, the shadow may paint past the shape that casts it, at any scale of at
    // least one pixel per point: its blur spreads about one and a half radii (at least four pixels
    // in all), and its offset moves it.
    double reach() const { return blurRadius * 3 + std::abs(offset.width) + std::abs(offset.height) + 4; }

    friend bool operator==(const Shadow&, const Shadow&) = default;
};

} // namespace gfx
