#include "reports/screens/DateRangeViewCtrl.h"

#include <tuple>

#include "platform/base/Clock.h"
#include "platform/base/Localization.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include "interface/AppTheme.h"
#include "interface/MessageAlert.h"
#include "reports/screens/DateRangeRow.h"
#include "reports/screens/detail/ReportScreenParts.h"
#include "store/VXDateTimeUtils.h"

namespace {

constexpr double kDateRowWidth = 280;
constexpr double kDateRowHeight = 40;
constexpr double kPickerHeight = 216;

using reports::detail::theme;

} // namespace

void DateRangeViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    const auto now = base::Clock::now();
    startDate_ = now;
    endDate_ = now;
}

void DateRangeViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    answered_ = false;
    // The rows are built once: the sheet may appear again after an interrupted swipe.
    if (built_)
        return;
    built_ = true;
    const auto current = theme();
    view()->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    std::weak_ptr<DateRangeViewCtrl> weak = std::static_pointer_cast<DateRangeViewCtrl>(sharedController());
    auto cancel
        = ui::BarButtonItem::withTitle(base::L("Cancel"), ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
              if (auto screen = weak.lock())
                  screen->cancelModalView();
          });
    auto done
        = ui::BarButtonItem::withTitle(base::L("Done"), ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
              if (auto screen = weak.lock())
                  screen->saveModalView();
          });
    cancel->setTitleTextAttributes({ current->fg_color_set_.theme_font_color_, std::nullopt });
    done->setTitleTextAttributes({ current->fg_color_set_.theme_font_color_, std::nullopt });
    navigationItem().setLeftBarButtonItem(cancel);
    navigationItem().setRightBarButtonItem(done);
    setTitle(base::L("Date Range"));
    buildRows();
}

void DateRangeViewCtrl::buildRows()
{
    const auto current = theme();
    const auto bounds = view()->bounds();
    const double width = bounds.size.width;
    std::weak_ptr<DateRangeViewCtrl> weak = std::static_pointer_cast<DateRangeViewCtrl>(sharedController());
    auto makeRow = [&](double y, const char* title, base::Date date, bool start) {
        // The wheel sits at the foot of the screen, where a keyboard would be.
        auto picker = std::make_shared<ui::DatePicker>(
            ui::Rect { { 0, bounds.size.height - kPickerHeight }, { width, kPickerHeight } });
        picker->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleTopMargin);
        picker->setDatePickerMode(ui::DatePickerMode::Date);
        picker->setDate(date);
        picker->setBackgroundColor(ui::Color::clear());
        picker->setHidden(true);
        picker->addAction(
            [weak, start](ui::Control&) {
                auto screen = weak.lock();
                if (!screen)
                    return;
                if (start)
                    screen->startDatePickerSelected();
                else
                    screen->endDatePickerSelected();
            },
            ui::ControlEvents::ValueChanged);
        view()->addSubview(picker);
        auto row = std::make_shared<DateRangeRow>(
            ui::Rect { { (width - kDateRowWidth) * 0.5, y }, { kDateRowWidth, kDateRowHeight } }, picker,
            [weak, start] {
                if (auto screen = weak.lock())
                    screen->showWheel(start);
            });
        row->setBackgroundColor(current->bg_color_set_.text_bg_color_);
        row->layer().setCornerRadius(10);
        auto label = std::make_shared<ui::Label>(ui::Rect { { 10, 0 }, { 120, kDateRowHeight } });
        label->setText(base::L(title));
        label->setFont(ui::Font::named("Avenir-Medium", 18));
        label->setTextColor(current->fg_color_set_.text_font_color_);
        row->addSubview(label);
        auto field = std::make_shared<ui::Label>(ui::Rect { { 130, 0 }, { 140, kDateRowHeight } });
        field->setTextAlignment(gfx::TextAlignment::Right);
        field->setTextColor(current->fg_color_set_.text_font_color_);
        field->setAccessibilityIdentifier(start ? "dateRange.start" : "dateRange.end");
        row->addSubview(field);
        showDate(*row, *field, title, date);
        view()->addSubview(row);
        return std::make_tuple(row, field, picker);
    };
    std::tie(startRow_, startField_, startPicker_) = makeRow(50, "Start Date", startDate_, true);
    std::tie(endRow_, endField_, endPicker_) = makeRow(120, "End Date", endDate_, false);
}

void DateRangeViewCtrl::showDate(DateRangeRow& row, ui::Label& field, const char* title, base::Date date)
{
    field.setText(VXDateTimeUtils().mediumStringFromDate(date));
    row.setAccessibilityLabel(base::L(title) + ", " + field.text());
}

void DateRangeViewCtrl::showWheel(bool start)
{
    startPicker_->setHidden(!start);
    endPicker_->setHidden(start);
}

void DateRangeViewCtrl::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // The start wheel opens as soon as the screen is shown, and the keys start on its row.
    if (!startRow_ || answered_)
        return;
    showWheel(true);
    if (auto* window = view()->window())
        window->keyboardFocus().focus(*startRow_);
}

void DateRangeViewCtrl::viewDidDisappear(bool animated)
{
    ui::ViewController::viewDidDisappear(animated);
    // Gone without Done or Cancel (swiped away): that is a Cancel.
    if (answered_)
        return;
    answered_ = true;
    if (auto delegate = delegate_.lock())
        delegate->cancelDateRangeView();
}

void DateRangeViewCtrl::startDatePickerSelected()
{
    startDate_ = startPicker_->date();
    showDate(*startRow_, *startField_, "Start Date", startDate_);
}

void DateRangeViewCtrl::endDatePickerSelected()
{
    endDate_ = endPicker_->date();
    showDate(*endRow_, *endField_, "End Date", endDate_);
}

bool DateRangeViewCtrl::performDefaultAction()
{
    saveModalView();
    return true;
}

void DateRangeViewCtrl::saveModalView()
{
    if (startDate_ > endDate_) {
        MessageAlert::show("", base::L("Select an End date greater than the Start date"));
        return;
    }
    answered_ = true;
    if (auto delegate = delegate_.lock())
        delegate->selectedStartDate(startDate_, endDate_);
}

void DateRangeViewCtrl::cancelModalView()
{
    answered_ = true;
    if (auto delegate = delegate_.lock())
        delegate->cancelDateRangeView();
}
