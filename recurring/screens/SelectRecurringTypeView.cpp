#include "recurring/screens/SelectRecurringTypeView.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"
#include "recurring/screens/NextRepeatDateText.h"
#include "recurring/screens/RecurringScreenStyle.h"

namespace {

constexpr double kMargin = 12;
constexpr double kTileHeight = 150;
constexpr double kPickerHeight = 216;
constexpr double kTileRadius = 10;
// The type label inside the tile: high when the date line follows, lower when it stands alone.
constexpr double kLabelInset = 10;
constexpr double kLabelHeight = 90;
constexpr double kLabelTopWithDate = 10;
constexpr double kLabelTopAlone = 33;
constexpr double kDateTop = 90;
constexpr double kDateHeight = 50;

} // namespace

std::shared_ptr<SelectRecurringTypeView> SelectRecurringTypeView::create(
    const ui::Rect& frame, const ui::Rect& rectFrame, const std::string& selectedRepeatType, base::Date startDate)
{
    auto popup = std::make_shared<SelectRecurringTypeView>(frame, rectFrame, selectedRepeatType, startDate);
    popup->pickerView_->setDataSource(popup);
    popup->pickerView_->setDelegate(popup);
    popup->pickerView_->reloadAllComponents();
    popup->pickerView_->selectRow(popup->recurringTypeArr_.rowOf(popup->selectedRecurringType_), 0, true);
    popup->openInAnimation();
    return popup;
}

SelectRecurringTypeView::SelectRecurringTypeView(
    const ui::Rect& frame, const ui::Rect& rectFrame, const std::string& selectedRepeatType, base::Date startDate)
    : PopupFrameView(frame, BottomBarOnClose::Fades)
    , rectFrame_(rectFrame)
    , startDate_(startDate)
    , selectedRecurringType_(selectedRepeatType)
{
    navLabel_->setText(base::L("Recurring Type"));
    navLabel_->setFont(ui::Font::named("Avenir-Heavy", 20));

    repeatBgView_ = std::make_shared<ui::View>();
    repeatLbl_ = std::make_shared<ui::Label>();
    repeatLbl_->setFont(ui::Font::named("HelveticaNeue-Light", 40));
    repeatLbl_->setTextAlignment(ui::TextAlignment::Center);
    repeatLbl_->setAdjustsFontSizeToFitWidth(true);
    repeatLbl_->setAccessibilityIdentifier("SelectRecurringTypeView.type");
    repeatBgView_->addSubview(repeatLbl_);
    dateLbl_ = std::make_shared<ui::Label>();
    dateLbl_->setFont(ui::Font::named("Avenir-Book", 16));
    dateLbl_->setTextAlignment(ui::TextAlignment::Center);
    dateLbl_->setNumberOfLines(0);
    dateLbl_->setAccessibilityIdentifier("SelectRecurringTypeView.date");
    repeatBgView_->addSubview(dateLbl_);

    datepickerView_ = std::make_shared<ui::View>();
    pickerView_ = std::make_shared<ui::PickerView>();
    pickerView_->setAccessibilityIdentifier("SelectRecurringTypeView.picker");
    // Named as what it sets, not by the value it shows.
    pickerView_->setAccessibilityLabel(navLabel_->text());
    datepickerView_->addSubview(pickerView_);
    for (const auto& tile : { repeatBgView_, datepickerView_ }) {
        tile->layer().setCornerRadius(kTileRadius);
        applyTileShadow(*tile);
        popupView_->addSubview(tile);
    }

    enableSaveBtn();
    setColors();
    setDefaultLabel();
}

void SelectRecurringTypeView::setColors()
{
    setFrameColors();
    auto theme = AppThemeConfig::instance().getTheme();
    repeatBgView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    datepickerView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    repeatLbl_->setTextColor(theme->fg_color_set_.theme_font_color_);
    dateLbl_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
}

void SelectRecurringTypeView::setDefaultLabel()
{
    repeatLbl_->setText(base::L(selectedRecurringType_));
    dateLbl_->setText(nextRepeatDateText(startDate_, selectedRecurringType_));
    placeTypeLabel();
}

void SelectRecurringTypeView::placeTypeLabel()
{
    double width = repeatBgView_->bounds().size.width - 2 * kLabelInset;
    double top = dateLbl_->text().empty() ? kLabelTopAlone : kLabelTopWithDate;
    repeatLbl_->setFrame({ { kLabelInset, top }, { std::max(0.0, width), kLabelHeight } });
    dateLbl_->setFrame({ { kLabelInset, kDateTop }, { std::max(0.0, width), kDateHeight } });
}

double SelectRecurringTypeView::contentHeight(double) const
{
    return kMargin + kTileHeight + kMargin + kPickerHeight + kMargin;
}

void SelectRecurringTypeView::layoutContent(const ui::Rect& content)
{
    double width = content.size.width - 2 * kMargin;
    double x = content.origin.x + kMargin;
    double y = content.origin.y + kMargin;
    repeatBgView_->setFrame({ { x, y }, { width, kTileHeight } });
    placeTypeLabel();
    y += kTileHeight + kMargin;
    double pickerHeight = std::max(0.0, std::min(kPickerHeight, content.origin.y + content.size.height - kMargin - y));
    datepickerView_->setFrame({ { x, y }, { width, pickerHeight } });
    pickerView_->setFrame({ { 0, 0 }, { width, pickerHeight } });
}

int SelectRecurringTypeView::numberOfComponentsInPickerView(ui::PickerView&)
{
    return 1;
}

int SelectRecurringTypeView::pickerViewNumberOfRowsInComponent(ui::PickerView&, int)
{
    return recurringTypeArr_.count();
}

std::optional<std::string> SelectRecurringTypeView::pickerViewTitleForRow(ui::PickerView&, int row, int)
{
    return recurringTypeArr_.title(row);
}

double SelectRecurringTypeView::pickerViewRowHeightForComponent(ui::PickerView&, int)
{
    return RepeatTypePickerRows::kRowHeight;
}

double SelectRecurringTypeView::pickerViewWidthForComponent(ui::PickerView&, int)
{
    return RepeatTypePickerRows::kRowWidth;
}

void SelectRecurringTypeView::pickerViewDidSelectRow(ui::PickerView&, int row, int)
{
    auto type = recurringTypeArr_.type(row);
    if (!type)
        return;
    selectedRecurringType_ = *type;
    enableSaveBtn();
    setDefaultLabel();
}

void SelectRecurringTypeView::doneButtonTapped()
{
    if (answered_ || isClosing())
        return;
    answered_ = true;
    auto self = shared_from_this();
    if (auto delegate = delegate_.lock())
        delegate->didSelectRecurringType(selectedRecurringType_);
    closeInAnimation();
}

void SelectRecurringTypeView::cancelButtonTapped()
{
    if (answered_ || isClosing())
        return;
    answered_ = true;
    closeInAnimation();
}
