#include "recurring/screens/SelectRepeatTypeViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"
#include "interface/pickers/EntryBackButton.h"
#include "recurring/screens/NextRepeatDateText.h"
#include "recurring/screens/RecurringScreenStyle.h"
#include "recurring/screens/RepeatTypeViewFactory.h"
#include "recurring/screens/detail/DeviceFrames.h"

void SelectRepeatTypeViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    RepeatTypeViewFactory factory;
    auto theme = AppThemeConfig::instance().getTheme();
    setTitle(base::L("Recurring Type"));
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    navigationItem().setLeftBarButtonItem(EntryBackButton::make("Back", [this] { saveSelectCategory(); }));

    auto box = factory.createRepeatBgView();
    recurring::detail::fitToWidth(*box, view()->bounds().size.width);
    RecurringScreenStyle::styleValueBox(*box);
    view()->addSubview(box);
    float width = static_cast<float>(box->bounds().size.width);
    repeatLabel_ = factory.createRepeatLabel(width);
    recNoneYPt_ = static_cast<int>(repeatLabel_->frame().origin.y);
    repeatLabel_->setAdjustsFontSizeToFitWidth(true);
    repeatLabel_->setTextAlignment(ui::TextAlignment::Center);
    repeatLabel_->setTextColor(theme->fg_color_set_.theme_font_color_);
    repeatLabel_->setFont(ui::Font::named("HelveticaNeue-Light", 45));
    repeatLabel_->setAccessibilityIdentifier("SelectRepeatTypeViewCtrl.type");
    box->addSubview(repeatLabel_);
    descLabel_ = factory.createRepeatDescLabel(width);
    descLabel_->setFont(ui::Font::named("Avenir-Book", 16));
    descLabel_->setNumberOfLines(0);
    descLabel_->setTextAlignment(ui::TextAlignment::Center);
    descLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    descLabel_->setBackgroundColor(ui::Color::clear());
    descLabel_->setTag(kDescLabelTag);
    box->addSubview(descLabel_);
    showSelection();

    activityIndicator_ = RecurringScreenStyle::addActivityIndicator(*this);

    // The picker is made once; appearing again only selects the current row.
    picker_ = factory.createPicker();
    recurring::detail::fitToWidth(*picker_, view()->bounds().size.width);
    picker_->setAccessibilityIdentifier("SelectRepeatTypeViewCtrl.picker");
    picker_->setAccessibilityLabel(title()); // named as what it sets, not by the value it shows
    auto self = std::static_pointer_cast<SelectRepeatTypeViewCtrl>(shared_from_this());
    picker_->setDataSource(self);
    picker_->setDelegate(self);
    view()->addSubview(picker_);
}

void SelectRepeatTypeViewCtrl::viewWillAppear(bool animated)
{
    picker_->reloadAllComponents();
    picker_->selectRow(repeatTypeArray_.rowOf(selectedRepeatType_), 0, true);
    ui::ViewController::viewWillAppear(animated);
}

void SelectRepeatTypeViewCtrl::showSelection()
{
    repeatLabel_->setText(base::L(selectedRepeatType_));
    std::string next = nextRepeatDateText(startDate_, selectedRepeatType_);
    auto frame = repeatLabel_->frame();
    frame.origin.y = recNoneYPt_ + (next.empty() ? kNoneLabelDrop : 0);
    repeatLabel_->setFrame(frame);
    descLabel_->setText(next);
}

void SelectRepeatTypeViewCtrl::saveSelectCategory()
{
    activityIndicator_->startAnimating();
    if (auto delegate = delegate_.lock())
        delegate->repeatTypeDidSelected(selectedRepeatType_);
    activityIndicator_->stopAnimating();
}

int SelectRepeatTypeViewCtrl::numberOfComponentsInPickerView(ui::PickerView&)
{
    return 1;
}

int SelectRepeatTypeViewCtrl::pickerViewNumberOfRowsInComponent(ui::PickerView&, int)
{
    return repeatTypeArray_.count();
}

std::optional<std::string> SelectRepeatTypeViewCtrl::pickerViewTitleForRow(ui::PickerView&, int row, int)
{
    return repeatTypeArray_.title(row);
}

double SelectRepeatTypeViewCtrl::pickerViewRowHeightForComponent(ui::PickerView&, int)
{
    return RepeatTypePickerRows::kRowHeight;
}

double SelectRepeatTypeViewCtrl::pickerViewWidthForComponent(ui::PickerView&, int)
{
    return RepeatTypePickerRows::kRowWidth;
}

void SelectRepeatTypeViewCtrl::pickerViewDidSelectRow(ui::PickerView&, int row, int)
{
    auto type = repeatTypeArray_.type(row);
    if (!type)
        return;
    selectedRepeatType_ = *type;
    showSelection();
}
