#include "interface/keypads/VXDeciBoardView.h"

#include "platform/base/Locale.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"

#include "entry/CalcExpression.h"
#include "entry/DecimalTypingRule.h"
#include "interface/AppThemeConfig.h"
#include "interface/ColorImage.h"
#include "interface/keypads/detail/DecimalPadKeys.h"

namespace {

constexpr int kBoardColumns = 3;
constexpr int kBoardRows = 4;
// Keys touch, a hairline apart, as on a phone's number pad.
constexpr double kBoardKeyGap = 1;

} // namespace

VXDeciBoardView::VXDeciBoardView(const ui::Rect& frame)
    : ui::View(frame)
{
    registerAction("boardButtonTapped", [this](ui::Control& sender) { boardButtonTapped(sender.tag()); });
    ui::InterfaceFile::Contents contents;
    if (auto status = ui::InterfaceFile::load("VXDeciBoardView", *this, contents); !status.isOk())
        base::log("VXDeciBoardView -> " + status.message());
    bgView_ = contents.lastTopLevelObject();
    if (bgView_) {
        bgView_->setFrame({ { 0, 0 }, frame.size });
        addSubview(bgView_);
        for (const auto& subview : bgView_->subviews()) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(subview)) {
                if (button->tag() == DecimalTypingRule::kBackspaceTag)
                    button->setImage(decimalpad::backspaceImage());
                boardButtons_.push_back(std::move(button));
            }
        }
    }
    setColors();
}

void VXDeciBoardView::setAmount_(const base::Decimal& amount)
{
    amountTxt_value_ = CalcExpression::text(amount);
}

void VXDeciBoardView::boardButtonTapped(int tag)
{
    if (!DecimalTypingRule::apply(amountTxt_value_, tag))
        return;
    amount_value_ = CalcExpression::readAmount(amountTxt_value_).value_or(base::Decimal());
    if (auto delegate = decimalDelegate_.lock())
        delegate->didAmountEntered(amount_value_);
}

bool VXDeciBoardView::typeText(std::string_view text)
{
    auto separator = CalcExpression::decimalSeparator(base::Locale::current());
    bool any = false;
    while (!text.empty()) {
        if (text.substr(0, separator.size()) == separator) {
            text.remove_prefix(separator.size());
            boardButtonTapped(DecimalTypingRule::kPointTag);
            any = true;
            continue;
        }
        char c = text.front();
        text.remove_prefix(1);
        if (c == '.') {
            boardButtonTapped(DecimalTypingRule::kPointTag);
            any = true;
        } else if (c >= '0' && c <= '9') {
            boardButtonTapped(c - '0');
            any = true;
        }
    }
    return any;
}

bool VXDeciBoardView::handleKey(const ui::KeyEvent& event)
{
    if (event.key != ui::Key::Backspace || event.control || event.alt)
        return false;
    boardButtonTapped(DecimalTypingRule::kBackspaceTag);
    return true;
}

void VXDeciBoardView::layoutSubviews()
{
    auto size = bounds().size;
    if (bgView_)
        bgView_->setFrame({ { 0, 0 }, size });
    double width = (size.width - kBoardKeyGap * (kBoardColumns - 1)) / kBoardColumns;
    double height = (size.height - kBoardKeyGap * (kBoardRows - 1)) / kBoardRows;
    for (std::size_t i = 0; i < boardButtons_.size(); ++i) {
        int column = static_cast<int>(i) % kBoardColumns;
        int row = static_cast<int>(i) / kBoardColumns;
        boardButtons_[i]->setFrame(
            { { column * (width + kBoardKeyGap), row * (height + kBoardKeyGap) }, { width, height } });
    }
}

void VXDeciBoardView::setColors()
{
    auto& config = AppThemeConfig::instance();
    auto theme = config.getTheme();
    auto text = theme->fg_color_set_.text_font_color_;
    setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    auto pressed = text.withAlpha(0.2);
    auto normal = text.withAlpha(0.1);
    auto border = config.isDarkThemeSelected() ? text.withAlpha(0.2) : ui::Color::white();
    for (auto& button : boardButtons_) {
        button->setBackgroundColor(ui::Color::clear());
        button->layer().setBorderWidth(0.5);
        button->layer().setBorderColor(border);
        button->setBackgroundImage(imageWithColor(pressed), ui::ControlState::Highlighted);
        button->setBackgroundImage(imageWithColor(normal), ui::ControlState::Normal);
        button->setTitleColor(text);
        button->setTitleColor(theme->fg_color_set_.theme_font_color_, ui::ControlState::Highlighted);
        button->titleLabel().setFont(ui::Font::named("Avenir-Book", 22));
        button->setTintColor(text);
    }
}
