#include "backup/screens/SelectDateRangeView.h"

#include "platform/base/Localization.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "backup/screens/detail/ScreenParts.h"
#include "interface/AppThemeConfig.h"
#include "interface/MessageAlert.h"

namespace {

constexpr double kFieldHeight = 64;
constexpr double kPickerHeight = 216;
constexpr double kGap = 12;
constexpr double kSelectedBorder = 0.33;

using backup::screens::detail::mediumDate;

} // namespace

std::shared_ptr<SelectDateRangeView> SelectDateRangeView::create(const ui::Rect& frame, const ui::Rect& rectFrame,
    std::optional<base::Date> startDate, std::optional<base::Date> endDate)
{
    auto view = std::make_shared<SelectDateRangeView>(frame, rectFrame, startDate, endDate);
    view->setRangeColors();
    view->openInAnimation();
    return view;
}

SelectDateRangeView::SelectDateRangeView(const ui::Rect& frame, const ui::Rect& rectFrame,
    std::optional<base::Date> startDate, std::optional<base::Date> endDate)
    : ExportChooserView(frame, rectFrame, "SelectDateRangeView", base::L("Select Date Range"))
    , selectedStartDate_(startDate.value_or(base::Date::now()))
    , selectedEndDate_(endDate.value_or(base::Date::now()))
{
    auto field = [this](const char* title, const char* identifier, std::shared_ptr<ui::Label>& titleLabel,
                     std::shared_ptr<ui::Label>& dateLabel) {
        auto view = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        view->setAccessibilityIdentifier(identifier);
        titleLabel = std::make_shared<ui::Label>();
        titleLabel->setText(base::L(title));
        titleLabel->setFont(ui::Font::named("Avenir-Medium", 14));
        titleLabel->setTextAlignment(ui::TextAlignment::Center);
        titleLabel->setUserInteractionEnabled(false);
        view->addSubview(titleLabel);
        dateLabel = std::make_shared<ui::Label>();
        dateLabel->setFont(ui::Font::named("Avenir-Medium", 16));
        dateLabel->setTextAlignment(ui::TextAlignment::Center);
        dateLabel->setUserInteractionEnabled(false);
        view->addSubview(dateLabel);
        popupView_->addSubview(view);
        return view;
    };
    startDateView_ = field("Start Date", "SelectDateRangeView.start", startTitleLabel_, startDateLbl_);
    startDateView_->addAction([this](ui::Control&) { startDateViewTapped(); }, ui::ControlEvents::TouchUpInside);
    endDateView_ = field("End Date", "SelectDateRangeView.end", endTitleLabel_, endDateLbl_);
    endDateView_->addAction([this](ui::Control&) { endDateViewTapped(); }, ui::ControlEvents::TouchUpInside);

    datePicker_ = std::make_shared<ui::DatePicker>();
    datePicker_->setDatePickerMode(ui::DatePickerMode::Date);
    datePicker_->setPreferredDatePickerStyle(ui::DatePickerStyle::Wheels);
    datePicker_->setDate(selectedStartDate_);
    datePicker_->addAction([this](ui::Control&) { datePickerValueChanged(); }, ui::ControlEvents::ValueChanged);
    popupView_->addSubview(datePicker_);
    showDates();
    markSelected();
}

void SelectDateRangeView::setRangeColors()
{
    setColors();
    auto theme = AppThemeConfig::instance().getTheme();
    for (auto* view : { startDateView_.get(), endDateView_.get() }) {
        view->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
        view->layer().setBorderColor(theme->fg_color_set_.theme_font_color_);
    }
    startTitleLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    endTitleLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    startDateLbl_->setTextColor(theme->fg_color_set_.theme_font_color_);
    endDateLbl_->setTextColor(theme->fg_color_set_.theme_font_color_);
}

double SelectDateRangeView::contentHeight() const
{
    return kGap + kFieldHeight + kGap + kPickerHeight;
}

void SelectDateRangeView::layoutContent(double width)
{
    double top = 50 + kGap;
    double fieldWidth = (width - 3 * kGap) / 2;
    startDateView_->setFrame({ { kGap, top }, { fieldWidth, kFieldHeight } });
    endDateView_->setFrame({ { 2 * kGap + fieldWidth, top }, { fieldWidth, kFieldHeight } });
    for (auto* label : { startTitleLabel_.get(), endTitleLabel_.get() })
        label->setFrame({ { 0, 8 }, { fieldWidth, 22 } });
    for (auto* label : { startDateLbl_.get(), endDateLbl_.get() })
        label->setFrame({ { 0, 32 }, { fieldWidth, 24 } });
    datePicker_->setFrame({ { 0, top + kFieldHeight + kGap }, { width, kPickerHeight } });
}

void SelectDateRangeView::showDates()
{
    startDateLbl_->setText(mediumDate(selectedStartDate_));
    endDateLbl_->setText(mediumDate(selectedEndDate_));
}

void SelectDateRangeView::markSelected()
{
    startDateView_->layer().setBorderWidth(isStartDateSelected_ ? kSelectedBorder : 0);
    endDateView_->layer().setBorderWidth(isStartDateSelected_ ? 0 : kSelectedBorder);
}

void SelectDateRangeView::startDateViewTapped()
{
    isStartDateSelected_ = true;
    markSelected();
    datePicker_->setDate(selectedStartDate_, true);
}

void SelectDateRangeView::endDateViewTapped()
{
    isStartDateSelected_ = false;
    markSelected();
    datePicker_->setDate(selectedEndDate_, true);
}

void SelectDateRangeView::datePickerValueChanged()
{
    (isStartDateSelected_ ? selectedStartDate_ : selectedEndDate_) = datePicker_->date();
    showDates();
}

void SelectDateRangeView::doneButtonTapped()
{
    if (isClosing())
        return;
    if (selectedStartDate_ > selectedEndDate_) {
        MessageAlert::show("", base::L("Select an End date greater than the Start date"));
        return;
    }
    if (auto delegate = delegate_.lock())
        delegate->didSelectDateRangeFrom(selectedStartDate_, selectedEndDate_);
    closeInAnimation();
}

void SelectDateRangeView::cancelButtonTapped()
{
    if (isClosing())
        return;
    if (auto delegate = delegate_.lock())
        delegate->didCancelDateRangeView();
    closeInAnimation();
}

ui::View* SelectDateRangeView::initiallyFocusedView()
{
    return datePicker_.get();
}
