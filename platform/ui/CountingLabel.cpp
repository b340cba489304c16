#include "platform/ui/CountingLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace ui {

namespace {

    bool isFlag(char c)
    {
        return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
    }
    bool isFormatDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // The one number conversion of a format: where it starts and ends and whether it takes an
    // integer.
    struct Conversion {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool integer = false;
        std::string spec; // the conversion as snprintf gets it
    };

    // Finds the single conversion of `format`, or nothing when there is none, more than one,
    // or one that would read anything but the number.
    std::optional<Conversion> findConversion(std::string_view format)
    {
        std::optional<Conversion> found;
        for (std::size_t i = 0; i < format.size(); ++i) {
            if (format[i] != '%')
                continue;
            if (i + 1 < format.size() && format[i + 1] == '%') {
                ++i;
                continue;
            }
            if (found)
                return std::nullopt;
            std::size_t j = i + 1;
            std::string flags;
            while (j < format.size() && isFlag(format[j]))
                flags += format[j++];
            std::size_t widthStart = j;
            while (j < format.size() && isFormatDigit(format[j]))
                ++j;
            std::string width(format.substr(widthStart, j - widthStart));
            std::string precision;
            if (j < format.size() && format[j] == '.') {
                std::size_t precisionStart = j++;
                while (j < format.size() && isFormatDigit(format[j]))
                    ++j;
                precision = std::string(format.substr(precisionStart, j - precisionStart));
            }
            // Length modifiers carry no meaning here: the label passes the type it needs.
            while (j < format.size() && (format[j] == 'l' || format[j] == 'L' || format[j] == 'h' || format[j] == 'q'))
                ++j;
            if (j >= format.size() || width.size() > 3 || precision.size() > 4)
                return std::nullopt;
            char type = format[j];
            bool integer = type == 'd' || type == 'i';
            bool real = std::string_view("fFeEgG").find(type) != std::string_view::npos;
            if (!integer && !real)
                return std::nullopt;
            found = Conversion { i, j + 1, integer,
                "%" + flags + width + precision + (integer ? "lld" : std::string(1, type)) };
            i = j;
        }
        return found;
    }

    std::string literal(std::string_view text)
    {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            out += text[i];
            if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
                ++i;
        }
        return out;
    }

    template <typename Number> std::string print(const std::string& spec, Number number)
    {
        int length = std::snprintf(nullptr, 0, spec.c_str(), number);
        if (length <= 0)
            return {};
        std::string out(std::size_t(length) + 1, '\0');
        std::snprintf(out.data(), out.size(), spec.c_str(), number);
        out.resize(std::size_t(length));
        return out;
    }

} // namespace

CountingLabel::CountingLabel(const Rect& frame)
    : Label(frame)
{
}

CountingLabel::~CountingLabel()
{
    if (animation_)
        Animator::cancelValueAnimation(*animation_);
}

std::optional<std::string> CountingLabel::formatted(const std::string& format, double value)
{
    auto conversion = findConversion(format);
    if (!conversion)
        return std::nullopt;
    std::string number;
    if (conversion->integer) {
        // Whole numbers drop the fraction, as a cast would, within the range of the type.
        constexpr double kLimit = 9.0e18;
        double whole = std::isfinite(value) ? std::trunc(std::clamp(value, -kLimit, kLimit)) : 0;
        number = print(conversion->spec, static_cast<long long>(whole));
    } else {
        number = print(conversion->spec, value);
    }
    std::string_view text(format);
    return literal(text.substr(0, conversion->begin)) + number + literal(text.substr(conversion->end));
}

bool CountingLabel::setFormat(std::string format)
{
    if (!findConversion(format))
        return false;
    format_ = std::move(format);
    return true;
}

void CountingLabel::show(double value)
{
    current_ = value;
    if (formatBlock_) {
        setText(formatBlock_(value));
        return;
    }
    setText(formatted(format_, value).value_or(std::string()));
}

void CountingLabel::stop()
{
    if (!animation_)
        return;
    auto running = *animation_;
    animation_.reset();
    ++generation_;
    Animator::cancelValueAnimation(running);
}

void CountingLabel::countFromCurrentValueTo(double to, double duration)
{
    countFrom(current_, to, duration);
}

void CountingLabel::countFrom(double from, double to, double duration)
{
    stop();
    int generation = ++generation_;
    std::weak_ptr<View> weak = sharedView();
    auto finish = [weak, to, generation] {
        auto self = std::static_pointer_cast<CountingLabel>(weak.lock());
        if (!self || self->generation_ != generation)
            return;
        self->animation_.reset();
        self->show(to);
        if (auto completion = self->completionBlock_)
            completion();
    };
    if (duration <= 0) {
        show(to);
        if (auto completion = completionBlock_)
            completion();
        return;
    }
    show(from);
    animation_ = Animator::animateValue(
        duration, method_,
        [weak, from, to, generation](double progress) {
            auto self = std::static_pointer_cast<CountingLabel>(weak.lock());
            if (self && self->generation_ == generation && progress < 1)
                self->show(from + (to - from) * progress);
        },
        [finish](bool finished) {
            if (finished)
                finish();
        });
}

} // namespace ui
