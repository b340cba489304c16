#include "platform/ui/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

    // The cubic Bézier timing curve from (0,0) to (1,1) with control points (x1,y1) and (x2,y2):
    // finds the parameter whose x is `fraction` (Newton's method, bisection as a fallback) and
    // answers its y.
    double bezierProgress(double x1, double y1, double x2, double y2, double fraction)
    {
        auto coordinate = [](double p1, double p2, double t) {
            double u = 1 - t;
            return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
        };
        auto slope = [](double p1, double p2, double t) {
            double u = 1 - t;
            return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
        };
        double t = fraction;
        for (int i = 0; i < 8; ++i) {
            double error = coordinate(x1, x2, t) - fraction;
            double d = slope(x1, x2, t);
            if (std::abs(error) < 1e-7)
                return coordinate(y1, y2, t);
            if (std::abs(d) < 1e-6)
                break;
            t -= error / d;
        }
        double low = 0, high = 1;
        t = fraction;
        for (int i = 0; i < 40; ++i) {
            double x = coordinate(x1, x2, t);
            if (std::abs(x - fraction) < 1e-7)
                break;
            (x < fraction ? low : high) = t;
            t = (low + high) / 2;
        }
        return coordinate(y1, y2, t);
    }

} // namespace

double curveProgress(AnimationCurve curve, double fraction)
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    switch (curve) {
    case AnimationCurve::Linear:
        return fraction;
    case AnimationCurve::EaseIn:
        return bezierProgress(0.42, 0, 1, 1, fraction);
    case AnimationCurve::EaseOut:
        return bezierProgress(0, 0, 0.58, 1, fraction);
    case AnimationCurve::EaseInOut:
        return bezierProgress(0.42, 0, 0.58, 1, fraction);
    }
    return fraction;
}

// A damped harmonic oscillator from 0 towards 1, tuned so that it has settled (within 0.1 %)
// when the duration is over; the end is exactly 1.
double springProgress(const SpringParameters& spring, double duration, double fraction)
{
    if (fraction >= 1 || duration <= 0)
        return 1;
    if (fraction <= 0)
        return 0;
    double zeta = std::clamp(spring.dampingRatio, 0.05, 10.0);
    double t = fraction * duration;
    double omega = std::log(1000.0) / (std::min(zeta, 1.0) * duration); // natural frequency
    double v0 = spring.initialVelocity;
    if (zeta < 1) {
        double damped = omega * std::sqrt(1 - zeta * zeta);
        double envelope = std::exp(-zeta * omega * t);
        return 1 - envelope * (std::cos(damped * t) + (zeta * omega - v0) / damped * std::sin(damped * t));
    }
    if (zeta == 1)
        return 1 - std::exp(-omega * t) * (1 + (omega - v0) * t);
    double root = omega * std::sqrt(zeta * zeta - 1);
    double r1 = -zeta * omega + root;
    double r2 = -zeta * omega - root;
    // x(t) = 1 + A e^(r1 t) + B e^(r2 t) with x(0) = 0 and x'(0) = v0.
    double b = (v0 + r1) / (r2 - r1);
    double a = -1 - b;
    return 1 + a * std::exp(r1 * t) + b * std::exp(r2 * t);
}

} // namespace ui
