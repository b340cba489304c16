#include "recurring/screens/RecurringEndDateViewCtrl.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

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
// On the tablet, the least room between the page's edges and its box and wheels.
constexpr double kPadSideMargin = 20;

// The page's root view: it hands each layout pass to the screen.
class PageView : public ui::View {
public:
    PageView(const ui::Rect& frame, std::function<void()> layout)
        : ui::View(frame)
        , layout_(std::move(layout))
    {
    }

protected:
    void layoutSubviews() override
    {
        ui::View::layoutSubviews();
        layout_();
    }

private:
    std::function<void()> layout_;
};

// Puts `view` in the middle of a page `pageWidth` wide, no wider than its own width and the page
// less its margins allow.
void centreIn(ui::View& view, double pageWidth, double width)
{
    auto frame = view.frame();
    frame.size.width = std::max(0.0, std::min(width, pageWidth - 2 * kPadSideMargin));
    frame.origin.x = (pageWidth - frame.size.width) / 2;
    view.setFrame(frame);
}

} // namespace

void RecurringEndDateViewCtrl::loadView()
{
    std::weak_ptr<ui::ViewController> weak = sharedController();
    setView(std::make_shared<PageView>(ui::Screen::main().bounds(), [weak] {
        if (auto screen = std::static_pointer_cast<RecurringEndDateViewCtrl>(weak.lock()))
            screen->layoutPage();
    }));
}

void RecurringEndDateViewCtrl::layoutPage()
{
    // The tablet's box and wheels are made for the whole screen's width; the page may be a pane
    // beside the side menu or a sheet. They stay in its middle and within it. (On a phone the page
    // is the screen's width, which the frames were made for.)
    if (!recurring::detail::isPad() || !dateLabel_ || !datePicker_ || !foreverButton_)
        return;
    const double width = view()->bounds().size.width;
    RecurEndDateViewFactory factory;
    auto* box = dateLabel_->superview();
    centreIn(*box, width, factory.createDateBgView()->frame().size.width);
    const double boxWidth = box->bounds().size.width;
    auto label = factory.createDateLabel()->frame();
    dateLabel_->setFrame({ label.origin, { boxWidth - 2 * label.origin.x, label.size.height } });
    auto day = factory.createDayLabel()->frame();
    dayLabel_->setFrame({ day.origin, { boxWidth, day.size.height } });
    centreIn(*datePicker_, width, factory.createDatePicker()->frame().size.width);
    centreIn(*foreverButton_, width, factory.createForEverButton()->frame().size.width);
}

void RecurringEndDateViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    RecurEndDateViewFactory factory;
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    setTitle(base::L("Select Date"));
    navigationItem().setLeftBarButtonItem(EntryBackButton::make("Back", [this] { saveSelectCategory(); }));

    auto box = factory.createDateBgView();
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
    datePicker_->setDatePickerMode(ui::DatePickerMode::Date);
    datePicker_->setTag(kDatePickerTag);
    datePicker_->setAccessibilityIdentifier("RecurringEndDateViewCtrl.picker");
    datePicker_->addAction([this](ui::Control&) { datePickerSelected(); }, ui::ControlEvents::ValueChanged);
    view()->addSubview(datePicker_);

    foreverButton_ = factory.createForEverButton();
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
