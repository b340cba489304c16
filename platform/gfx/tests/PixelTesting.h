#pragma once

// Helpers for tests that draw into a small bitmap and check pixels.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

namespace gfx::testing {

// Anti-aliasing and 8-bit rounding move components by a few 1/255; this is generous enough for that and far
// below any real difference of colour.
inline constexpr double kPixelTolerance = 0.04;

inline std::string describe(Color c)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "rgba(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buffer;
}

inline ::testing::AssertionResult colorNear(Color actual, Color expected, double tolerance = kPixelTolerance)
{
    // Transparent pixels have no colour to compare.
    bool same = std::abs(actual.a - expected.a) <= tolerance
        && (expected.a < tolerance
            || (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance
                && std::abs(actual.b - expected.b) <= tolerance));
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(actual) << " is not " << describe(expected);
}

} // namespace gfx::testing
