#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"

namespace ui {

// A label that shows a number counting from one value to another over a duration: every frame
// it shows the value reached, through the format block when one is set, else through the
// printf-style format (one conversion: f, e, g, d or i, with flags, width and precision; "%%"
// for a percent sign). At the end it shows the target exactly and calls the completion block.
// A new count replaces a running one (whose end is then never reported). Time comes from the
// animator, so counts are instant in tests unless animations are turned back on.
// Main thread only.
class CountingLabel : public Label {
public:
    using FormatBlock = std::function<std::string(double value)>;

    static constexpr const char* kDefaultFormat = "%f";

    explicit CountingLabel(const Rect& frame = {});
    ~CountingLabel() override;

    // A format with no single number conversion, or with one the label cannot feed a number
    // (such as %s or %n), is refused: the label keeps its previous format and this returns false.
    bool setFormat(std::string format);
    const std::string& format() const { return format_; }
    void setFormatBlock(FormatBlock block) { formatBlock_ = std::move(block); }
    void setCompletionBlock(std::function<void()> block) { completionBlock_ = std::move(block); }
    AnimationCurve method() const { return method_; }
    void setMethod(AnimationCurve curve) { method_ = curve; }

    // Counts from `from` to `to` in `duration` seconds (0 or less: shows `to` at once).
    void countFrom(double from, double to, double duration);
    void countFromCurrentValueTo(double to, double duration);
    void countFromZeroTo(double to, double duration) { countFrom(0, to, duration); }

    // The value shown now (the start value before any count).
    double currentValue() const { return current_; }
    bool isCounting() const { return animation_.has_value(); }

    // `value` written with `format` as the label would show it; nothing when the format is refused.
    static std::optional<std::string> formatted(const std::string& format, double value);

private:
    void show(double value);
    void stop();

    std::string format_ = kDefaultFormat;
    FormatBlock formatBlock_;
    std::function<void()> completionBlock_;
    AnimationCurve method_ = AnimationCurve::EaseOut;
    double current_ = 0;
    std::optional<Animator::AnimationId> animation_;
    int generation_ = 0; // tells a replaced count's late callbacks apart
};

} // namespace ui
