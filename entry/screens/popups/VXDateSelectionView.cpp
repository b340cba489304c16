#include "entry/screens/popups/VXDateSelectionView.h"

#include "platform/base/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"
#include "interface/TextContrast.h"
#include "store/VXDateTimeUtils.h"

namespace {

constexpr double kTileHeight = 72;
constexpr double kCaptionHeight = 24;
constexpr double kForeverHeight = 44;
constexpr double kPickerHeight = 216;
constexpr double kDimmedAlpha = 0.5;

} // namespace

std::shared_ptr<VXDateSelectionView> VXDateSelectionView::create(
    const ui::Rect& frame, const ui::Rect& cellRect, bool showForever)
{
    auto popup = std::make_shared<VXDateSelectionView>(frame, cellRect, showForever);
    popup->openInAnimation();
    return popup;
}

VXDateSelectionView::VXDateSelectionView(const ui::Rect& frame, const ui::Rect& cellRect, bool showForever)
    : PopupFrameView(frame, BottomBarOnClose::Fades)
    , selectedDate_(base::Date::now())
    , cellRect_(cellRect)
{
    registerOutlet("dateView_", dateView_);
    registerOutlet("dateLabel_", dateLabel_);
    registerOutlet("dateValLabel_", dateValLabel_);
    registerOutlet("timeView_", timeView_);
    registerOutlet("timeLabel_", timeLabel_);
    registerOutlet("timeValLabel_", timeValLabel_);
    registerOutlet("foreverBtn_", foreverBtn_);
    registerOutlet("datePickerView_", datePickerView_);
    registerOutlet("datePicker_", datePicker_value_);
    registerAction("datePickerValueChanged", [this](ui::Control&) { datePickerValueChanged(); });
    registerAction("saveButtonTapped", [this](ui::Control&) { saveButtonTapped(); });
    registerAction("cancelButonTapped", [this](ui::Control&) { cancelButonTapped(); });
    registerAction("foreverButtonTapped", [this](ui::Control&) { foreverButtonTapped(); });
    registerAction("dateViewTapped", [this](ui::Control&) { dateViewTapped(); });
    registerAction("timeViewTapped", [this](ui::Control&) { timeViewTapped(); });
    loadInterface("VXDateSelectionView");
    ensureOutlet(dateView_);
    ensureOutlet(timeView_);
    ensureOutlet(datePickerView_);
    for (auto* label : { &dateLabel_, &dateValLabel_, &timeLabel_, &timeValLabel_ })
        ensureOutlet(*label);
    ensureOutlet(foreverBtn_);
    ensureOutlet(datePicker_value_);

    navLabel_->setText(base::L("Select Date"));
    dateLabel_->setText(base::L("Date"));
    timeLabel_->setText(base::L("Time"));
    // A tile's name is its caption.
    dateView_->setAccessibilityLabel(dateLabel_->text());
    timeView_->setAccessibilityLabel(timeLabel_->text());
    foreverBtn_->setTitle(base::L("Forever"));
    foreverBtn_->setHidden(!showForever);
    datePicker_value_->setPreferredDatePickerStyle(ui::DatePickerStyle::Wheels);
    for (auto* tile : { static_cast<ui::View*>(dateView_.get()), static_cast<ui::View*>(timeView_.get()),
             datePickerView_.get(), static_cast<ui::View*>(foreverBtn_.get()) })
        applyTileShadow(*tile);

    setColors();
    enableSaveBtn(); // the popup opens with Done
    activateTile(false);
    setForeverLook(false);
    datePicker_value_->setDate(selectedDate_);
    showSelectedDate();
}

void VXDateSelectionView::setColors()
{
    setFrameColors();
    auto theme = AppThemeConfig::instance().getTheme();
    auto background = theme->bg_color_set_.text_bg_color_;
    datePickerView_->setBackgroundColor(background);
    showTileColors();
    foreverBtn_->setBackgroundColor(background);
    foreverBtn_->setTitleColor(theme->fg_color_set_.theme_font_color_);
}

bool VXDateSelectionView::showsForever() const
{
    return !foreverBtn_->isHidden();
}

double VXDateSelectionView::contentHeight(double) const
{
    double height = kContentMargin + kTileHeight + kContentMargin + kPickerHeight + kContentMargin;
    if (showsForever())
        height += kForeverHeight + kContentMargin;
    return height;
}

void VXDateSelectionView::layoutContent(const ui::Rect& content)
{
    double width = content.size.width - 2 * kContentMargin;
    double half = (width - kContentMargin) / 2;
    double x = content.origin.x + kContentMargin;
    double y = content.origin.y + kContentMargin;
    dateView_->setFrame({ { x, y }, { half, kTileHeight } });
    timeView_->setFrame({ { x + half + kContentMargin, y }, { half, kTileHeight } });
    dateLabel_->setFrame({ { 0, kContentMargin / 2 }, { half, kCaptionHeight } });
    timeLabel_->setFrame({ { 0, kContentMargin / 2 }, { half, kCaptionHeight } });
    ui::Rect value { { 0, kContentMargin / 2 + kCaptionHeight },
        { half, kTileHeight - kCaptionHeight - kContentMargin } };
    dateValLabel_->setFrame(value);
    timeValLabel_->setFrame(value);
    y += kTileHeight + kContentMargin;
    if (showsForever()) {
        foreverBtn_->setFrame({ { x, y }, { width, kForeverHeight } });
        y += kForeverHeight + kContentMargin;
    }
    double pickerHeight
        = std::max(0.0, std::min(kPickerHeight, content.origin.y + content.size.height - kContentMargin - y));
    datePickerView_->setFrame({ { x, y }, { width, pickerHeight } });
    datePicker_value_->setFrame({ { 0, 0 }, { width, pickerHeight } });
}

void VXDateSelectionView::setDate(base::Date date)
{
    selectedDate_ = date;
    datePicker_value_->setDate(date);
    showSelectedDate();
}

void VXDateSelectionView::showSelectedDate()
{
    VXDateTimeUtils utils;
    dateValLabel_->setText(utils.stringFromDate(selectedDate_));
    timeValLabel_->setText(utils.timeStringFromDate(selectedDate_));
}

std::string VXDateSelectionView::dateText() const
{
    return dateValLabel_->text();
}

std::string VXDateSelectionView::timeText() const
{
    return timeValLabel_->text();
}

void VXDateSelectionView::setForeverLook(bool chosen)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto accent = theme->fg_color_set_.theme_font_color_;
    foreverBtn_->titleLabel().setFont(ui::Font::named(chosen ? "Avenir-Medium" : "Avenir-Book", 18));
    foreverBtn_->layer().setBorderWidth(chosen ? 1 : 0);
    foreverBtn_->layer().setBorderColor(chosen ? accent : ui::Color::clear());
}

void VXDateSelectionView::datePickerValueChanged()
{
    enableSaveBtn();
    isForEver_ = false;
    setForeverLook(false);
    // The picker holds date and time together, so a change in one mode keeps the other part.
    selectedDate_ = datePicker_value_->date();
    showSelectedDate();
}

void VXDateSelectionView::foreverButtonTapped()
{
    isForEver_ = true;
    setForeverLook(true);
}

void VXDateSelectionView::activateTile(bool time)
{
    isForEver_ = false;
    setForeverLook(false);
    dateType_ = time;
    showTileColors();
    datePicker_value_->setDatePickerMode(time ? ui::DatePickerMode::Time : ui::DatePickerMode::Date);
}

// The inactive tile is dimmed: its fill and text half way to the popup behind it, the text no
// fainter than reads on the dimmed fill.
void VXDateSelectionView::showTileColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    const auto behind = theme->bg_color_set_.non_text_bg_color_;
    const auto fill = theme->bg_color_set_.text_bg_color_;
    const auto text = theme->fg_color_set_.text_font_color_;
    const auto dimmedFill = composited(fill.withAlpha(kDimmedAlpha), behind);
    const auto dimmedText = readableTextColor(dimmedFill, composited(text.withAlpha(kDimmedAlpha), dimmedFill));
    auto show = [&](ui::View& tile, ui::Label& caption, ui::Label& value, bool active) {
        tile.setBackgroundColor(active ? fill : dimmedFill);
        for (auto* label : { &caption, &value })
            label->setTextColor(active ? text : dimmedText);
    };
    show(*dateView_, *dateLabel_, *dateValLabel_, !dateType_);
    show(*timeView_, *timeLabel_, *timeValLabel_, dateType_);
}

void VXDateSelectionView::dateViewTapped()
{
    activateTile(false);
}

void VXDateSelectionView::timeViewTapped()
{
    activateTile(true);
}

void VXDateSelectionView::saveButtonTapped()
{
    if (!canAnswer())
        return;
    answerAndClose([this] {
        if (auto delegate = delegate_.lock())
            delegate->didDateSelected(selectedDate_, isForEver_);
    });
}

void VXDateSelectionView::cancelButonTapped()
{
    if (!canAnswer())
        return;
    answerAndClose();
}
