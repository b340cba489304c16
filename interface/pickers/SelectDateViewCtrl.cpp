#include "interface/pickers/SelectDateViewCtrl.h"

#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"
#include "interface/pickers/DateViewFactory.h"
#include "interface/pickers/detail/FactoryFrames.h"

void SelectDateViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    DateViewFactory factory;
    auto theme = AppThemeConfig::instance().getTheme();
    setUpScreen(base::L("Select Date"), [this] { saveSelectCategory(); });

    auto box = factory.createDateTextView();
    factoryframes::fitToWidth(*box, view()->bounds().size.width);
    styleValueBox(*box);
    view()->addSubview(box);
    float width = static_cast<float>(box->bounds().size.width);
    dateLabel_ = factory.createDateLabel(width);
    styleValueLabel(*dateLabel_);
    box->addSubview(dateLabel_);
    dayLabel_ = factory.createDayLabel(width);
    dayLabel_->setFont(ui::Font::named("Avenir-Book", 22));
    dayLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    dayLabel_->setTextAlignment(ui::TextAlignment::Center);
    dayLabel_->setTag(kDayLabelTag);
    box->addSubview(dayLabel_);
    showDate();

    // The picker is made once; appearing again only sets it to the date.
    datePicker_ = factory.createDatePicker();
    factoryframes::fitToWidth(*datePicker_, view()->bounds().size.width);
    datePicker_->setDatePickerMode(ui::DatePickerMode::Date);
    datePicker_->setAccessibilityIdentifier("SelectDateViewCtrl.picker");
    datePicker_->addAction([this](ui::Control&) { datePickerSelected(); }, ui::ControlEvents::ValueChanged);
    view()->addSubview(datePicker_);
    addActivityIndicator();
}

void SelectDateViewCtrl::viewWillAppear(bool animated)
{
    datePicker_->setDate(selectedDate_);
    ui::ViewController::viewWillAppear(animated);
}

void SelectDateViewCtrl::showDate()
{
    base::DateFormatter medium;
    medium.setDateStyle(base::DateStyle::Medium);
    medium.setTimeStyle(base::DateStyle::None);
    dateLabel_->setText(medium.stringFromDate(selectedDate_));
    dayLabel_->setText(base::DateFormatter("EEEE").stringFromDate(selectedDate_));
}

void SelectDateViewCtrl::datePickerSelected()
{
    selectedDate_ = datePicker_->date();
    showDate();
}

void SelectDateViewCtrl::saveSelectCategory()
{
    handOver([this] {
        if (auto delegate = delegate_.lock())
            delegate->dateDidSelected(selectedDate_);
    });
}

void SelectDateViewCtrl::cancelSelectCategory()
{
    popScreen();
}
