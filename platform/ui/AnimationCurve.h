#pragma once

namespace ui {

// How an animation's progress follows time.
enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// A damped spring in place of a curve. The damping ratio is 1 for no overshoot and smaller for
// more bounce; the initial velocity is in "whole distances per second" (1: at the start, moving
// as fast as it would cover the whole distance in one second).
struct SpringParameters {
    double dampingRatio = 1;
    double initialVelocity = 0;
};

// The progress (0 at the start, 1 at the end; a spring may overshoot) at `fraction` of the
// duration (0 to 1).
double curveProgress(AnimationCurve curve, double fraction);
double springProgress(const SpringParameters& spring, double duration, double fraction);

} // namespace ui
