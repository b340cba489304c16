#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/ui/AnimationCurve.h"

namespace ui {

class View;

// Options of a view animation (combine with |). The curve is one of the Curve… values; ease in
// and out is the default.
enum class AnimationOptions : unsigned {
    None = 0,
    AllowUserInteraction = 1u << 1, // the animated views keep taking touches, and input is not held (ui::HeldInput)
    BeginFromCurrentState = 1u << 2, // always so here; kept for readable call sites
    CurveEaseInOut = 0u << 16,
    CurveEaseIn = 1u << 16,
    CurveEaseOut = 2u << 16,
    CurveLinear = 3u << 16,
};
constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b)
{
    return AnimationOptions(unsigned(a) | unsigned(b));
}

// Animates views. Inside `animations`, changes to a view's frame, bounds, centre, transform,
// alpha and background colour take effect at once in the model (getters answer the new values,
// hit-testing uses them) while the drawn presentation moves from the value shown at that moment
// to the new one over the duration. Changing a property that is already animating replaces that
// animation. Completions are called exactly once, from the run loop, never from inside the call
// that started the animation: `finished` is true when the animation ran to its end, false when
// any of its properties was taken over by a newer animation or removed.
//
// Time comes from base::Clock; the run loop advances animations (tick) and asks for frames at
// 60 Hz while any run. setInstant(true) makes every animation end at once (tests use it); the
// completions still come on the next run-loop turn.
// Main thread only.
class Animator {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;
    using AnimationId = std::uint64_t;

    static void animateWithDuration(double duration, Animations animations, Completion completion = {});
    static void animateWithDuration(
        double duration, double delay, AnimationOptions options, Animations animations, Completion completion = {});
    // A spring: damping ratio 1 settles without overshoot, smaller values bounce; the initial
    // velocity is in whole distances per second. The curve bits of `options` are ignored.
    static void animateWithDurationUsingSpring(double duration, double delay, double dampingRatio,
        double initialVelocity, AnimationOptions options, Animations animations, Completion completion = {});
    // Runs `changes` with no animation even inside an animation block.
    static void performWithoutAnimation(const Animations& changes);

    // Calls `step` with the curve's progress (0 to 1) on every frame for `duration` seconds, the
    // last call with 1; for values a view animates itself (a counting label, a scroll). The id
    // cancels it (the completion then gets false).
    static AnimationId animateValue(
        double duration, AnimationCurve curve, std::function<void(double progress)> step, Completion completion = {});
    static void cancelValueAnimation(AnimationId id);

    // An endless turn of the view (0 to 2π every `duration` seconds) under `key` of its layer:
    // the spinner of loaders. Remove it with removeAnimation.
    static void addRotation(View& view, const std::string& key, double duration);
    static void removeAnimation(View& view, std::string_view key);
    // Ends every animation of the view: its property animations (completions get false unless
    // something else of theirs still runs) and its layer's animations.
    static void removeAllAnimations(View& view);

    static void setInstant(bool instant);
    static bool isInstant();

    // ---- For the run loop ----
    // Advances every animation to `now`: updates presentations, ends finished animations and
    // runs the completions that are due (including those of animations that ended instantly).
    static void tick(base::Date now);
    // True while an animation needs frames; endless animations count only when `includeEndless`,
    // and only while their view is shown on screen (View::isShownOnScreen).
    static bool needsFrames(bool includeEndless);
    // True when completions wait for the next tick.
    static bool hasPendingCompletions();

    // ---- For held input (ui::HeldInput) ----
    // A mark of the view animations running now that take no touches (started without
    // AllowUserInteraction): the latest of them; 0 when none runs. Input that comes meanwhile
    // waits for them.
    static std::uint64_t inputHoldingMark();
    // True once every animation that the mark covered has ended and every completion due has run
    // (a completion may still remove the view the input would land on).
    static bool hasPassedMark(std::uint64_t mark);

    // ---- For ui::View ----
    static bool isCollecting();
    // Called by View setters just before an animatable property changes while collecting: notes
    // the value shown now as the start of the animation.
    static void willChange(View& view, unsigned property);
    // Drops the running animations of `view` (it is being destroyed).
    static void forgetView(View& view);
    // Called by ui::Layer when an animation is added, so that the animator advances it.
    static void trackLayerAnimations(View& view);

    // The animation state kept in each view; defined and used only in Animator.cpp.
    struct ViewAccess;
};

} // namespace ui
