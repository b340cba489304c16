#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <variant>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

struct Animator::ViewAccess {
    static View::Presentation& presentation(View& view) { return view.presentation_; }
    static unsigned& properties(View& view) { return view.animatedProperties_; }
    static bool& blocksInteraction(View& view) { return view.animationBlocksInteraction_; }
    static void requestRedraw(View& view) { view.requestRedraw(); }
    static void noteSubtreeChanged(View& view) { view.noteSubtreeChanged(); }
};

namespace {

    using Access = Animator::ViewAccess;
    using Value = std::variant<Point, Rect, AffineTransform, double, Color>;
    using Property = unsigned; // one View::AnimatedProperty bit

    // The timing and completion shared by the properties changed in one animation block.
    struct Group {
        double delay = 0;
        double duration = 0;
        AnimationCurve curve = AnimationCurve::EaseInOut;
        std::optional<SpringParameters> spring;
        bool allowsInteraction = false;
        std::uint64_t serial = 0; // in the order the groups were started, from 1
        base::Date start;
        int running = 0; // property animations still going
        bool finished = true; // false once one of them was taken over or removed
        Animator::Completion completion;
    };

    struct PropertyAnimation {
        std::weak_ptr<View> view;
        View* target; // only compared; `view` says whether it lives
        Property property;
        Value from;
        Value to;
        std::shared_ptr<Group> group;
    };

    struct ValueAnimation {
        Animator::AnimationId id;
        double duration;
        AnimationCurve curve;
        base::Date start;
        std::function<void(double)> step;
        Animator::Completion completion;
    };

    // The changes noted while an animation block runs: each property's value shown before it.
    struct Collection {
        std::vector<std::pair<std::weak_ptr<View>, Property>> order;
        std::map<std::pair<View*, Property>, Value> from;
    };

    struct State {
        bool instant = false;
        int withoutAnimation = 0;
        std::vector<Collection> collecting; // a stack: blocks may nest
        std::vector<PropertyAnimation> running;
        std::vector<ValueAnimation> values;
        Animator::AnimationId nextValueId = 1;
        std::uint64_t nextGroupSerial = 1;
        std::vector<std::weak_ptr<View>> layerViews; // views whose layers have animations
        std::vector<std::pair<Animator::Completion, bool>> pendingCompletions;
    };

    // Never destroyed: views held by other statics (the screen's windows) still reach it while the
    // program exits.
    State& state()
    {
        static base::NoDestructor<State> instance;
        return *instance;
    }

    // Clock readings are seconds since 1970 in doubles, good to about a microsecond.
    constexpr double kTimeTolerance = 1e-6;

    constexpr Property kCenter = 1, kBounds = 2, kTransform = 4, kAlpha = 8, kBackgroundColor = 16;

    Value presentedValue(const View& view, Property property)
    {
        View::Presentation shown = view.presentation();
        switch (property) {
        case kCenter:
            return shown.center;
        case kBounds:
            return shown.bounds;
        case kTransform:
            return shown.transform;
        case kAlpha:
            return shown.alpha;
        default:
            return shown.backgroundColor;
        }
    }

    Value modelValue(const View& view, Property property)
    {
        switch (property) {
        case kCenter:
            return view.center();
        case kBounds:
            return view.bounds();
        case kTransform:
            return view.transform();
        case kAlpha:
            return view.alpha();
        default:
            return view.backgroundColor();
        }
    }

    double mix(double a, double b, double t)
    {
        return a + (b - a) * t;
    }

    // Scale, rotation and translation of a transform (shear is not kept), so that turning
    // animations keep their size on the way.
    struct Decomposed {
        double sx, sy, angle, tx, ty;
    };
    Decomposed decompose(const AffineTransform& t)
    {
        double sx = std::hypot(t.a, t.b);
        double angle = std::atan2(t.b, t.a);
        double sy = sx != 0 ? (t.a * t.d - t.b * t.c) / sx : t.d;
        return { sx, sy, angle, t.tx, t.ty };
    }
    AffineTransform recompose(const Decomposed& d)
    {
        return AffineTransform::makeScale(d.sx, d.sy)
            .concat(AffineTransform::makeRotation(d.angle))
            .concat(AffineTransform::makeTranslation(d.tx, d.ty));
    }

    Value interpolate(const Value& from, const Value& to, double t)
    {
        if (auto* a = std::get_if<Point>(&from)) {
            Point b = std::get<Point>(to);
            return Point { mix(a->x, b.x, t), mix(a->y, b.y, t) };
        }
        if (auto* a = std::get_if<Rect>(&from)) {
            Rect b = std::get<Rect>(to);
            return Rect(mix(a->x(), b.x(), t), mix(a->y(), b.y(), t), mix(a->width(), b.width(), t),
                mix(a->height(), b.height(), t));
        }
        if (auto* a = std::get_if<AffineTransform>(&from)) {
            Decomposed p = decompose(*a), q = decompose(std::get<AffineTransform>(to));
            double turn = std::remainder(q.angle - p.angle, 2 * std::numbers::pi); // the shorter way round
            return recompose(
                { mix(p.sx, q.sx, t), mix(p.sy, q.sy, t), p.angle + turn * t, mix(p.tx, q.tx, t), mix(p.ty, q.ty, t) });
        }
        if (auto* a = std::get_if<double>(&from))
            return std::clamp(mix(*a, std::get<double>(to), t), 0.0, 1.0);
        Color a = std::get<Color>(from), b = std::get<Color>(to);
        t = std::clamp(t, 0.0, 1.0);
        return Color { mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t) };
    }

    // A new bounds or background colour changes what the view draws; a move, turn or fade only
    // where it is drawn, which DamageTracker sees for itself.
    void asksRedraw(View& view, unsigned properties)
    {
        if (properties & (kBounds | kBackgroundColor))
            view.setNeedsDisplay();
        else
            Access::requestRedraw(view);
    }

    void present(View& view, Property property, const Value& value, View::Presentation& shown)
    {
        switch (property) {
        case kCenter:
            shown.center = std::get<Point>(value);
            break;
        case kBounds:
            shown.bounds = std::get<Rect>(value);
            break;
        case kTransform:
            shown.transform = std::get<AffineTransform>(value);
            break;
        case kAlpha:
            shown.alpha = std::get<double>(value);
            break;
        default:
            shown.backgroundColor = std::get<Color>(value);
        }
        asksRedraw(view, property);
    }

    void finishGroupMember(Group& group, bool finished)
    {
        if (!finished)
            group.finished = false;
        if (--group.running == 0 && group.completion)
            state().pendingCompletions.emplace_back(std::move(group.completion), group.finished);
    }

    // Ends the running animation of `property` on `view`, if any (it is being replaced).
    void takeOver(View* view, Property property)
    {
        auto& running = state().running;
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->target == view && it->property == property) {
                auto group = it->group;
                running.erase(it);
                finishGroupMember(*group, false);
                return;
            }
        }
    }

    AnimationCurve curveOf(AnimationOptions options)
    {
        switch ((unsigned(options) >> 16) & 3u) {
        case 1:
            return AnimationCurve::EaseIn;
        case 2:
            return AnimationCurve::EaseOut;
        case 3:
            return AnimationCurve::Linear;
        default:
            return AnimationCurve::EaseInOut;
        }
    }

    // Recomputes which properties of `view` animate and whether that blocks its touches.
    void refreshFlags(View& view, unsigned& properties, bool& blocks)
    {
        properties = 0;
        blocks = false;
        for (const auto& animation : state().running) {
            if (animation.target != &view)
                continue;
            properties |= animation.property;
            if (!animation.group->allowsInteraction)
                blocks = true;
        }
    }

    void run(double duration, double delay, AnimationOptions options, std::optional<SpringParameters> spring,
        const Animator::Animations& animations, Animator::Completion completion)
    {
        State& s = state();
        s.collecting.emplace_back();
        if (animations)
            animations();
        Collection collection = std::move(s.collecting.back());
        s.collecting.pop_back();

        auto group = std::make_shared<Group>();
        group->delay = std::max(0.0, delay);
        group->duration = std::max(0.0, duration);
        group->curve = curveOf(options);
        group->spring = spring;
        group->allowsInteraction = (unsigned(options) & unsigned(AnimationOptions::AllowUserInteraction)) != 0;
        group->serial = s.nextGroupSerial++;
        group->start = base::Clock::now();
        group->completion = std::move(completion);
        bool immediate = s.instant || group->duration + group->delay <= 0;

        std::vector<std::shared_ptr<View>> touched;
        for (auto& [weak, property] : collection.order) {
            auto view = weak.lock();
            if (!view)
                continue;
            takeOver(view.get(), property);
            Value from = collection.from.at({ view.get(), property });
            Value to = modelValue(*view, property);
            touched.push_back(view);
            if (immediate || from == to)
                continue;
            s.running.push_back({ view, view.get(), property, from, to, group });
            ++group->running;
            present(*view, property, from, Access::presentation(*view));
        }
        for (auto& view : touched) {
            refreshFlags(*view, Access::properties(*view), Access::blocksInteraction(*view));
            view->setNeedsDisplay();
        }
        if (group->running == 0 && group->completion)
            s.pendingCompletions.emplace_back(std::move(group->completion), true);
    }

    double groupProgress(const Group& group, base::Date now, bool& done)
    {
        double elapsed = now.timeIntervalSinceDate(group.start) - group.delay;
        if (state().instant || elapsed >= group.duration - kTimeTolerance) {
            done = true;
            return 1;
        }
        done = false;
        if (elapsed <= 0)
            return 0;
        double fraction = elapsed / group.duration;
        return group.spring ? springProgress(*group.spring, group.duration, fraction)
                            : curveProgress(group.curve, fraction);
    }

} // namespace

// Animator is a friend of View; these reach its animation state.
void Animator::animateWithDuration(double duration, Animations animations, Completion completion)
{
    run(duration, 0, AnimationOptions::None, std::nullopt, animations, std::move(completion));
}

void Animator::animateWithDuration(
    double duration, double delay, AnimationOptions options, Animations animations, Completion completion)
{
    run(duration, delay, options, std::nullopt, animations, std::move(completion));
}

void Animator::animateWithDurationUsingSpring(double duration, double delay, double dampingRatio,
    double initialVelocity, AnimationOptions options, Animations animations, Completion completion)
{
    run(duration, delay, options, SpringParameters { dampingRatio, initialVelocity }, animations,
        std::move(completion));
}

void Animator::performWithoutAnimation(const Animations& changes)
{
    ++state().withoutAnimation;
    changes();
    --state().withoutAnimation;
}

Animator::AnimationId Animator::animateValue(
    double duration, AnimationCurve curve, std::function<void(double)> step, Completion completion)
{
    State& s = state();
    AnimationId id = s.nextValueId++;
    s.values.push_back(
        { id, std::max(0.0, duration), curve, base::Clock::now(), std::move(step), std::move(completion) });
    return id;
}

void Animator::cancelValueAnimation(AnimationId id)
{
    auto& values = state().values;
    auto found = std::find_if(values.begin(), values.end(), [id](const auto& value) { return value.id == id; });
    if (found == values.end())
        return;
    if (found->completion)
        state().pendingCompletions.emplace_back(std::move(found->completion), false);
    values.erase(found);
}

void Animator::addRotation(View& view, const std::string& key, double duration)
{
    BasicAnimation spin;
    spin.keyPath = "transform.rotation";
    spin.fromValue = 0;
    spin.toValue = 2 * std::numbers::pi;
    spin.duration = duration;
    spin.repeatCount = BasicAnimation::kRepeatForever;
    view.layer().addAnimation(std::move(spin), key);
}

void Animator::removeAnimation(View& view, std::string_view key)
{
    view.layer().removeAnimation(key);
}

void Animator::removeAllAnimations(View& view)
{
    auto& running = state().running;
    for (auto it = running.begin(); it != running.end();) {
        if (it->target != &view) {
            ++it;
            continue;
        }
        auto group = it->group;
        it = running.erase(it);
        finishGroupMember(*group, false);
    }
    Access::properties(view) = 0;
    Access::blocksInteraction(view) = false;
    view.layer().removeAllAnimations();
    view.setNeedsDisplay();
}

void Animator::setInstant(bool instant)
{
    state().instant = instant;
}

bool Animator::isInstant()
{
    return state().instant;
}

void Animator::tick(base::Date now)
{
    State& s = state();

    // 1. View property animations.
    std::vector<std::shared_ptr<View>> changed;
    for (auto it = s.running.begin(); it != s.running.end();) {
        auto view = it->view.lock();
        if (!view) {
            auto group = it->group;
            it = s.running.erase(it);
            finishGroupMember(*group, false);
            continue;
        }
        bool done = false;
        double progress = groupProgress(*it->group, now, done);
        changed.push_back(view);
        if (done) {
            auto group = it->group;
            it = s.running.erase(it);
            finishGroupMember(*group, true);
            continue;
        }
        present(*view, it->property, interpolate(it->from, it->to, progress), Access::presentation(*view));
        ++it;
    }
    for (auto& view : changed) {
        unsigned before = Access::properties(*view);
        refreshFlags(*view, Access::properties(*view), Access::blocksInteraction(*view));
        asksRedraw(*view, before | Access::properties(*view));
    }

    // 2. Value animations (their steps may start or cancel others, so work on a copy).
    auto values = s.values;
    for (auto& value : values) {
        bool done = s.instant || now.timeIntervalSinceDate(value.start) >= value.duration - kTimeTolerance;
        double fraction = done || value.duration <= 0 ? 1 : now.timeIntervalSinceDate(value.start) / value.duration;
        auto alive = std::find_if(s.values.begin(), s.values.end(), [&](const auto& v) { return v.id == value.id; });
        if (alive == s.values.end())
            continue;
        if (value.step)
            value.step(done ? 1 : curveProgress(value.curve, fraction));
        if (done) {
            alive = std::find_if(s.values.begin(), s.values.end(), [&](const auto& v) { return v.id == value.id; });
            if (alive != s.values.end()) {
                if (alive->completion)
                    s.pendingCompletions.emplace_back(std::move(alive->completion), true);
                s.values.erase(alive);
            }
        }
    }

    // 3. Layer animations.
    std::vector<std::function<void(bool)>> layerCompletions;
    auto layerViews = s.layerViews;
    s.layerViews.clear();
    for (auto& weak : layerViews) {
        auto view = weak.lock();
        if (!view)
            continue;
        for (auto& completion : view->layer().takeFinishedAnimations(now))
            layerCompletions.push_back(std::move(completion));
        if (view->layer().hasAnimations()) {
            // A turn nobody can see needs no new picture.
            if (view->isShownOnScreen() && view->layer().animatesContent())
                view->setNeedsDisplay();
            else if (view->isShownOnScreen())
                Access::requestRedraw(*view);
            else
                Access::noteSubtreeChanged(*view); // DamageTracker still counts it as animating
            s.layerViews.push_back(view);
        }
    }

    // 4. Completions that are due, in the order their animations ended.
    auto completions = std::move(s.pendingCompletions);
    s.pendingCompletions.clear();
    for (auto& completion : layerCompletions)
        completion(true);
    for (auto& [completion, finished] : completions)
        completion(finished);
}

bool Animator::needsFrames(bool includeEndless)
{
    State& s = state();
    if (!s.running.empty() || !s.values.empty())
        return true;
    for (auto& weak : s.layerViews) {
        auto view = weak.lock();
        if (!view)
            continue;
        if (view->layer().hasFiniteAnimations())
            return true;
        // An endless animation asks for frames only while it can be seen: a spinner in a hidden
        // loader or off screen must not keep the window drawing.
        if (includeEndless && !s.instant && view->layer().hasEndlessAnimations() && view->isShownOnScreen())
            return true;
    }
    return false;
}

bool Animator::hasPendingCompletions()
{
    return !state().pendingCompletions.empty();
}

std::uint64_t Animator::inputHoldingMark()
{
    std::uint64_t mark = 0;
    for (const auto& animation : state().running) {
        if (!animation.group->allowsInteraction)
            mark = std::max(mark, animation.group->serial);
    }
    return mark;
}

bool Animator::hasPassedMark(std::uint64_t mark)
{
    const State& s = state();
    if (!s.pendingCompletions.empty())
        return false;
    return std::none_of(s.running.begin(), s.running.end(), [mark](const auto& animation) {
        return !animation.group->allowsInteraction && animation.group->serial <= mark;
    });
}

bool Animator::isCollecting()
{
    const State& s = state();
    return !s.collecting.empty() && s.withoutAnimation == 0;
}

void Animator::willChange(View& view, unsigned property)
{
    Collection& collection = state().collecting.back();
    auto key = std::make_pair(&view, property);
    if (collection.from.contains(key))
        return;
    auto weak = std::weak_ptr<View>(std::static_pointer_cast<View>(view.weak_from_this().lock()));
    if (weak.expired())
        return; // a view still being built (not yet owned) changes at once
    collection.from.emplace(key, presentedValue(view, property));
    collection.order.emplace_back(std::move(weak), property);
}

void Animator::forgetView(View& view)
{
    State& s = state();
    for (auto it = s.running.begin(); it != s.running.end();) {
        if (it->target != &view) {
            ++it;
            continue;
        }
        auto group = it->group;
        it = s.running.erase(it);
        finishGroupMember(*group, false);
    }
    for (auto& collection : s.collecting) {
        std::erase_if(collection.from, [&](const auto& entry) { return entry.first.first == &view; });
        std::erase_if(collection.order, [](const auto& entry) { return entry.first.expired(); });
    }
}

void Animator::trackLayerAnimations(View& view)
{
    auto shared = view.weak_from_this().lock();
    if (!shared)
        return;
    auto& views = state().layerViews;
    for (auto& weak : views) {
        if (weak.lock() == shared)
            return;
    }
    views.push_back(std::static_pointer_cast<View>(shared));
}

} // namespace ui
