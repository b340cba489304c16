#include "recurring/screens/RecurringEndDateViewCtrl.h"

#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include "interface/AppDefs.h"
#include "interface/AppThemeConfig.h"
#include "interface/HexColor.h"
#include "interface/MessageAlert.h"
#include "interface/TextContrast.h"
#include "interface/pickers/EntryBackButton.h"
#include "recurring/screens/RecurEndDateViewFactory.h"
#include "recurring/screens/RecurringScreenStyle.h"
#include "recurring/screens/detail/DeviceFrames.h"
#include "store/RepetitionEnd.h"

namespace {

// The Forever button's own green, the same in every theme (darkened as far as its white title
// needs to read).
constexpr const char* kForeverGreen = "40a110";

} // namespace

void RecurringEndDateViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    RecurEndDateViewFactory factory;
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    setTitle(base::L("Select Date"));
    navigationItem().setLeftBarButtonItem(EntryBackButton::make("Back", [this] { saveSelectCategory(); }));

    auto box = factory.createDateBgView();
    recurring::detail::fitToWidth(*box, view()->bounds().size.width);
    RecurringScreenStyle::styleValueBox(*box);
    view()->addSubview(box);

    if (!selectedDate_)
        selectedDate_ = base::Clock::now();
    dateLabel_ = factory.createDateLabel();
    dateLabel_->setAdjustsFontSizeToFitWidth(true);
    dateLabel_->setTextColor(theme->fg_color_set_.theme_font_color_);
    dateLabel_->setTextAlignment(ui::TextAlignment::Center);
    dateLabel_->setBackgroundColor(ui::Color::clear());
    dateLabel_->setFont(ui::Font::named("HelveticaNeue-Light", 45));
    dateLabel_->setAccessibilityIdentifier("RecurringEndDateViewCtrl.date");
    box->addSubview(dateLabel_);
    dayLabel_ = factory.createDayLabel();
    dayLabel_->setFont(ui::Font::named("Avenir-Book", 20));
    dayLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    dayLabel_->setShadowColor(ui::Color::white());
    dayLabel_->setShadowOffset({ 0, 1 });
    dayLabel_->setTextAlignment(ui::TextAlignment::Center);
    dayLabel_->setBackgroundColor(ui::Color::clear());
    dayLabel_->setTag(kDayLabelTag);
    box->addSubview(dayLabel_);
    showDate();

    activityIndicator_ = RecurringScreenStyle::addActivityIndicator(*this);

    // Picker and button are made once; appearing again only sets the picker to the date.
    datePicker_ = factory.createDatePicker();
    recurring::detail::fitToWidth(*datePicker_, view()->bounds().size.width);
    datePicker_->setDatePickerMode(ui::DatePickerMode::Date);
    datePicker_->setTag(kDatePickerTag);
    datePicker_->setAccessibilityIdentifier("RecurringEndDateViewCtrl.picker");
    datePicker_->addAction([this](ui::Control&) { datePickerSelected(); }, ui::ControlEvents::ValueChanged);
    view()->addSubview(datePicker_);

    foreverButton_ = factory.createForEverButton();
    recurring::detail::fitToWidth(*foreverButton_, view()->bounds().size.width);
    foreverButton_->setTitle(base::L("Forever"));
    foreverButton_->titleLabel().setFont(ui::Font::named("Avenir-Book", 20));
    foreverButton_->setTitleColor(ui::Color::white());
    foreverButton_->setTitleColor(ui::Color::white(), ui::ControlState::Highlighted);
    auto green = readableTextColor(ui::Color::white(), hexColor(kForeverGreen));
    foreverButton_->setBackgroundImage(AppDefs::imageWithColor(green));
    foreverButton_->setBackgroundImage(AppDefs::imageWithColor(green), ui::ControlState::Highlighted);
    foreverButton_->layer().setBorderWidth(1);
    foreverButton_->layer().setBorderColor(green);
    foreverButton_->layer().setCornerRadius(5);
    foreverButton_->setClipsToBounds(true);
    foreverButton_->addAction([this](ui::Control&) { didSelectedForever(); }, ui::ControlEvents::TouchUpInside);
    view()->addSubview(foreverButton_);
}

void RecurringEndDateViewCtrl::viewWillAppear(bool animated)
{
    datePicker_->setDate(*selectedDate_);
    ui::ViewController::viewWillAppear(animated);
}

void RecurringEndDateViewCtrl::showDate()
{
    dateLabel_->setText(RecurringScreenStyle::mediumDate(*selectedDate_));
    dayLabel_->setText(base::DateFormatter("EEEE").stringFromDate(*selectedDate_));
}

void RecurringEndDateViewCtrl::datePickerSelected()
{
    selectedDate_ = datePicker_->date();
    dateChosen_ = true;
    showDate();
}

void RecurringEndDateViewCtrl::saveSelectCategory()
{
    // The date shown until the user turns the picker is only where it starts (now, for a
    // repetition without end): leaving without a choice keeps the end as it was.
    if (!dateChosen_) {
        if (auto* navigation = navigationController())
            (void)navigation->popViewControllerAnimated(true);
        return;
    }
    if (startDate_ && RepetitionEnd::isBeforeStart(*startDate_, *selectedDate_)) {
        MessageAlert::show(base::L("Warning"), RepetitionEnd::beforeStartMessage());
        return;
    }
    if (auto delegate = delegate_.lock())
        delegate->recurringEndDateDidSelected(*selectedDate_, false);
}

void RecurringEndDateViewCtrl::didSelectedForever()
{
    activityIndicator_->startAnimating();
    if (auto delegate = delegate_.lock())
        delegate->recurringEndDateDidSelected(*selectedDate_, true);
    activityIndicator_->stopAnimating();
}
