#include "recurring/screens/SelectRepeatTypeViewCtrl.h"

#include <algorithm>

#include "entry/EntryBackButton.h"
#include "interface/AppThemeConfig.h"
#include "platform/base/Localization.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "recurring/RepeatType.h"
#include "recurring/screens/NextRepeatDateText.h"
#include "recurring/screens/RepeatTypeViewFactory.h"

namespace {

const ui::Rect kIndicatorFrame { { 150, 110 }, { 20, 20 } };
constexpr double kRowHeight = 40;
constexpr double kRowWidth = 280;

} // namespace

void SelectRepeatTypeViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    RepeatTypeViewFactory factory;
    auto theme = AppThemeConfig::instance().getTheme();
    repeatTypeArray_ = RepeatType().repeatTypeArr_;
    setTitle(base::L("Recurring Type"));
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    navigationItem().setLeftBarButtonItem(EntryBackButton::make("Back", [this] { saveSelectCategory(); }));

    auto box = factory.createRepeatBgView();
    box->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    box->layer().setBorderColor(theme->bg_color_set_.non_text_bg_color_);
    box->layer().setBorderWidth(0.33);
    box->layer().setCornerRadius(5);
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

    activityIndicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Medium);
    activityIndicator_->setFrame(kIndicatorFrame);
    view()->addSubview(activityIndicator_);

    // The picker is made once; appearing again only selects the current row.
    picker_ = factory.createPicker();
    picker_->setAccessibilityIdentifier("SelectRepeatTypeViewCtrl.picker");
    auto self = std::static_pointer_cast<SelectRepeatTypeViewCtrl>(shared_from_this());
    picker_->setDataSource(self);
    picker_->setDelegate(self);
    picker_->setOverrideUserInterfaceStyle(AppThemeConfig::instance().isDarkThemeSelected()
            ? ui::UserInterfaceStyle::Dark
            : ui::UserInterfaceStyle::Light);
    view()->addSubview(picker_);
}

void SelectRepeatTypeViewCtrl::viewWillAppear(bool animated)
{
    picker_->reloadAllComponents();
    auto found = std::find(repeatTypeArray_.begin(), repeatTypeArray_.end(), selectedRepeatType_);
    picker_->selectRow(
        found == repeatTypeArray_.end() ? 0 : static_cast<int>(found - repeatTypeArray_.begin()), 0, true);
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
    return static_cast<int>(repeatTypeArray_.size());
}

std::optional<std::string> SelectRepeatTypeViewCtrl::pickerViewTitleForRow(ui::PickerView&, int row, int)
{
    if (row < 0 || row >= static_cast<int>(repeatTypeArray_.size()))
        return std::nullopt;
    return base::L(repeatTypeArray_[static_cast<std::size_t>(row)]);
}

double SelectRepeatTypeViewCtrl::pickerViewRowHeightForComponent(ui::PickerView&, int)
{
    return kRowHeight;
}

double SelectRepeatTypeViewCtrl::pickerViewWidthForComponent(ui::PickerView&, int)
{
    return kRowWidth;
}

void SelectRepeatTypeViewCtrl::pickerViewDidSelectRow(ui::PickerView&, int row, int)
{
    if (row < 0 || row >= static_cast<int>(repeatTypeArray_.size()))
        return;
    selectedRepeatType_ = repeatTypeArray_[static_cast<std::size_t>(row)];
    showSelection();
}
