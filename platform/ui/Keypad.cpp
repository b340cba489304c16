#include "platform/ui/Keypad.h"

#include "platform/base/Locale.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace ui {

namespace {

    constexpr int kColumns = 3;
    constexpr int kRows = 4;
    constexpr double kKeyRadius = 5;
    constexpr double kTitleSize = 25;
    const std::string kDelete = "⌫";

    // The keys' colours in the light and the dark look (Appearance::keypad()).
    struct Palette {
        Color backdrop;
        Color key;
        Color pressedKey;
        Color title;
    };
    constexpr Palette kLightKeys { Color::fromRGBA8(209, 212, 217), Color::white(), Color::fromRGBA8(171, 177, 186),
        Color::black() };
    constexpr Palette kDarkKeys { Color::fromRGBA8(43, 43, 45), Color::fromRGBA8(99, 99, 102),
        Color::fromRGBA8(68, 68, 70), Color::white() };

    const Palette& palette()
    {
        return Appearance::keypad().userInterfaceStyle == UserInterfaceStyle::Dark ? kDarkKeys : kLightKeys;
    }

} // namespace

// One key: its title on a rounded face that darkens while pressed.
class Keypad::Key : public Control {
public:
    explicit Key(const std::string& title)
        : title_(std::make_shared<Label>())
        , colors_(palette())
    {
        setBackgroundColor(colors_.key);
        layer().setCornerRadius(kKeyRadius);
        layer().setShadowColor(Color::black());
        layer().setShadowOpacity(0.3);
        layer().setShadowOffset({ 0, 1 });
        layer().setShadowRadius(0);
        title_->setText(title);
        title_->setFont(Font::systemFontOfSize(kTitleSize));
        title_->setTextColor(colors_.title);
        title_->setTextAlignment(TextAlignment::Center);
        title_->setUserInteractionEnabled(false);
        title_->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
        addSubview(title_);
        setAccessibilityLabel(title == kDelete ? "Delete" : title);
    }

protected:
    void layoutSubviews() override { title_->setFrame(bounds()); }
    void stateDidChange() override { setBackgroundColor(isHighlighted() ? colors_.pressedKey : colors_.key); }

private:
    std::shared_ptr<Label> title_;
    const Palette colors_;
};

bool Keypad::hasKeys(KeyboardType type)
{
    return type == KeyboardType::NumberPad || type == KeyboardType::DecimalPad || type == KeyboardType::PhonePad;
}

Keypad::Keypad(KeyboardType type, const Rect& frame)
    : View(frame)
    , type_(type)
{
    setBackgroundColor(palette().backdrop);
    std::string corner = type == KeyboardType::DecimalPad
        ? base::NumberFormatter::decimalSeparator(base::Locale::current())
        : type == KeyboardType::PhonePad ? "+"
                                         : "";
    titles_ = { "1", "2", "3", "4", "5", "6", "7", "8", "9", corner, "0", kDelete };
    for (const auto& title : titles_) {
        if (title.empty()) {
            keys_.push_back(nullptr);
            continue;
        }
        auto key = std::make_shared<Key>(title);
        // A key comes in through the keyboard's own door, on the path a pressed key takes.
        key->addAction(
            [title](Control&) {
                if (title != kDelete) {
                    (void)KeyInput::deliverText(title);
                    return;
                }
                KeyEvent backspace;
                backspace.key = ui::Key::Backspace;
                (void)KeyInput::deliverKey(backspace);
            },
            ControlEvents::TouchUpInside);
        addSubview(key);
        keys_.push_back(key);
    }
}

void Keypad::layoutSubviews()
{
    Rect b = bounds();
    double width = (b.width() - (kColumns + 1) * kKeyGap) / kColumns;
    double height = (b.height() - (kRows + 1) * kKeyGap) / kRows;
    for (int index = 0; index < int(keys_.size()); ++index) {
        if (!keys_[std::size_t(index)])
            continue;
        int column = index % kColumns;
        int row = index / kColumns;
        keys_[std::size_t(index)]->setFrame(Rect(kKeyGap + column * (width + kKeyGap),
            kKeyGap + row * (height + kKeyGap), std::max(0.0, width), std::max(0.0, height)));
    }
}

} // namespace ui
