#include "platform/ui/Layer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Clock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

    double passDuration(const BasicAnimation& animation)
    {
        return animation.duration * (animation.autoreverses ? 2 : 1);
    }

    bool isEndless(const BasicAnimation& animation)
    {
        return std::isinf(animation.repeatCount);
    }

    double finalValue(const BasicAnimation& animation)
    {
        return animation.autoreverses ? animation.fromValue : animation.toValue;
    }

} // namespace

Layer::Layer(View& owner)
    : owner_(owner)
{
}

void Layer::changed()
{
    owner_.setNeedsDisplay();
}

void Layer::clipChanged()
{
    owner_.setNeedsDisplayOfSubtree();
}

void Layer::setCornerRadius(double radius)
{
    radius = std::max(0.0, radius);
    if (radius == cornerRadius_)
        return;
    cornerRadius_ = radius;
    clipChanged();
}

void Layer::setMaskedCorners(CornerMask corners)
{
    if (corners == maskedCorners_)
        return;
    maskedCorners_ = corners;
    clipChanged();
}

void Layer::setBorderWidth(double width)
{
    width = std::max(0.0, width);
    if (width == borderWidth_)
        return;
    borderWidth_ = width;
    changed();
}

void Layer::setBorderColor(Color color)
{
    if (color == borderColor_)
        return;
    borderColor_ = color;
    changed();
}

void Layer::setShadowColor(Color color)
{
    if (color == shadowColor_)
        return;
    shadowColor_ = color;
    changed();
}

void Layer::setShadowOffset(Size offset)
{
    if (offset == shadowOffset_)
        return;
    shadowOffset_ = offset;
    changed();
}

void Layer::setShadowRadius(double radius)
{
    radius = std::max(0.0, radius);
    if (radius == shadowRadius_)
        return;
    shadowRadius_ = radius;
    changed();
}

void Layer::setShadowOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == shadowOpacity_)
        return;
    shadowOpacity_ = opacity;
    changed();
}

void Layer::setShadowPath(std::optional<gfx::Path> path)
{
    if (path == shadowPath_)
        return;
    shadowPath_ = std::move(path);
    changed();
}

void Layer::setMask(std::optional<gfx::Path> path)
{
    if (path == mask_)
        return;
    mask_ = std::move(path);
    clipChanged();
}

gfx::Path Layer::shapePath() const
{
    Rect bounds = owner_.presentation().bounds;
    if (cornerRadius_ <= 0)
        return gfx::Path::rect(bounds);
    auto radius = [&](CornerMask corner) { return contains(maskedCorners_, corner) ? cornerRadius_ : 0.0; };
    return gfx::Path::roundedRect(bounds,
        gfx::CornerRadii { radius(CornerMask::MinXMinY), radius(CornerMask::MaxXMinY), radius(CornerMask::MaxXMaxY),
            radius(CornerMask::MinXMaxY) });
}

void Layer::addAnimation(BasicAnimation animation, const std::string& key)
{
    removeAnimation(key);
    animations_[key] = Running { std::move(animation), base::Clock::now() };
    Animator::trackLayerAnimations(owner_);
    changed();
}

void Layer::removeAnimation(std::string_view key)
{
    auto found = animations_.find(key);
    if (found == animations_.end())
        return;
    auto completion = std::move(found->second.animation.completion);
    animations_.erase(found);
    changed();
    if (completion)
        completion(false);
}

void Layer::removeAllAnimations()
{
    auto removed = std::move(animations_);
    animations_.clear();
    changed();
    for (auto& [key, running] : removed) {
        if (running.animation.completion)
            running.animation.completion(false);
    }
}

std::vector<std::string> Layer::animationKeys() const
{
    std::vector<std::string> keys;
    for (const auto& [key, running] : animations_)
        keys.push_back(key);
    return keys;
}

bool Layer::animatesContent() const
{
    return std::any_of(animations_.begin(), animations_.end(), [](const auto& entry) {
        const std::string& keyPath = entry.second.animation.keyPath;
        return keyPath != "transform.rotation" && keyPath != "transform.scale" && keyPath != "opacity";
    });
}

std::optional<double> Layer::presentationValue(std::string_view keyPath) const
{
    return presentationValue(keyPath, base::Clock::now());
}

std::optional<double> Layer::presentationValue(std::string_view keyPath, base::Date now) const
{
    for (const auto& [key, running] : animations_) {
        const BasicAnimation& animation = running.animation;
        if (animation.keyPath != keyPath)
            continue;
        // Instant mode shows a finite animation's end and an endless one not at all.
        if (Animator::isInstant()) {
            if (isEndless(animation))
                return std::nullopt;
            return finalValue(animation);
        }
        double pass = passDuration(animation);
        double elapsed = std::max(0.0, now.timeIntervalSinceDate(running.start));
        if (pass <= 0 || (!isEndless(animation) && elapsed >= pass * animation.repeatCount))
            return finalValue(animation);
        double local = std::fmod(elapsed, pass);
        if (animation.autoreverses && local > animation.duration)
            local = pass - local;
        double fraction = animation.duration > 0 ? local / animation.duration : 1;
        double progress = animation.spring ? springProgress(*animation.spring, animation.duration, fraction)
                                           : curveProgress(animation.curve, fraction);
        return animation.fromValue + (animation.toValue - animation.fromValue) * progress;
    }
    return std::nullopt;
}

std::vector<std::function<void(bool)>> Layer::takeFinishedAnimations(base::Date now)
{
    std::vector<std::function<void(bool)>> completions;
    for (auto it = animations_.begin(); it != animations_.end();) {
        const BasicAnimation& animation = it->second.animation;
        bool ended = !isEndless(animation)
            && (Animator::isInstant()
                || now.timeIntervalSinceDate(it->second.start)
                    >= passDuration(animation) * animation.repeatCount - 1e-6);
        if (!ended) {
            ++it;
            continue;
        }
        if (animation.completion)
            completions.push_back(std::move(it->second.animation.completion));
        it = animations_.erase(it);
        changed();
    }
    return completions;
}

bool Layer::hasFiniteAnimations() const
{
    for (const auto& [key, running] : animations_) {
        if (!isEndless(running.animation))
            return true;
    }
    return false;
}

bool Layer::hasEndlessAnimations() const
{
    for (const auto& [key, running] : animations_) {
        if (isEndless(running.animation))
            return true;
    }
    return false;
}

} // namespace ui
