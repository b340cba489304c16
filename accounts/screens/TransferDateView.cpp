#include "accounts/screens/TransferDateView.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"
#include "interface/accounts/AccountScreenParts.h"

namespace {
using accountparts::makeTextButton;
using accountparts::theme;
using accountparts::whileAlive;

constexpr double kDatePanelWidth = 340;
constexpr double kPickerHeight = 216;
constexpr double kButtonHeight = 50;
constexpr double kDateMargin = 15;

} // namespace

std::shared_ptr<TransferDateView> TransferDateView::make(
    const ui::Rect& frame, base::Date date, bool showForever, Completion completion)
{
    auto view = std::make_shared<TransferDateView>(frame);
    view->completion_ = std::move(completion);
    view->build(showForever);
    view->picker_->setDate(date);
    return view;
}

TransferDateView::TransferDateView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void TransferDateView::build(bool showForever)
{
    const auto theme = AppThemeConfig::instance().getTheme();
    setBackgroundColor(ui::Color::black().withAlpha(0.3));
    panel_ = std::make_shared<ui::View>();
    panel_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    panel_->layer().setCornerRadius(10);
    panel_->setClipsToBounds(true);
    addSubview(panel_);
    picker_ = std::make_shared<ui::DatePicker>();
    picker_->setDatePickerMode(ui::DatePickerMode::Date);
    panel_->addSubview(picker_);
    auto self = std::static_pointer_cast<TransferDateView>(sharedView());
    const auto makeButton = [&](const std::string& title, const char* identifier, void (TransferDateView::*action)()) {
        auto button = makeTextButton(title, "Avenir-Medium", 17, identifier, whileAlive(self, action));
        button->setTitleColor(theme->fg_color_set_.theme_font_color_);
        panel_->addSubview(button);
        return button;
    };
    cancelButton_ = makeButton(base::L("Cancel"), "TransferDateView.cancel", &TransferDateView::cancelButtonTapped);
    saveButton_ = makeButton(base::L("Save"), "TransferDateView.save", &TransferDateView::saveButtonTapped);
    if (showForever)
        foreverButton_
            = makeButton(base::L("Forever"), "TransferDateView.forever", &TransferDateView::foreverButtonTapped);
}

void TransferDateView::layoutSubviews()
{
    const auto size = bounds().size;
    const double width = std::min(kDatePanelWidth, size.width - 2 * kDateMargin);
    const double height = kPickerHeight + kButtonHeight;
    panel_->setFrame({ { (size.width - width) / 2, (size.height - height) / 2 }, { width, height } });
    picker_->setFrame({ { 0, 0 }, { width, kPickerHeight } });
    const int buttons = foreverButton_ ? 3 : 2;
    const double buttonWidth = width / buttons;
    cancelButton_->setFrame({ { 0, kPickerHeight }, { buttonWidth, kButtonHeight } });
    if (foreverButton_)
        foreverButton_->setFrame({ { buttonWidth, kPickerHeight }, { buttonWidth, kButtonHeight } });
    saveButton_->setFrame({ { width - buttonWidth, kPickerHeight }, { buttonWidth, kButtonHeight } });
}

void TransferDateView::saveButtonTapped()
{
    auto completion = completion_;
    const auto date = picker_->date();
    close();
    if (completion)
        completion(date);
}

void TransferDateView::foreverButtonTapped()
{
    auto completion = completion_;
    close();
    if (completion)
        completion(std::nullopt);
}

void TransferDateView::cancelButtonTapped()
{
    close();
}

void TransferDateView::close()
{
    completion_ = {};
    auto self = sharedView();
    removeFromSuperview();
}
