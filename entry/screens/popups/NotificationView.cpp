#include "entry/screens/popups/NotificationView.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"
#include "store/ReminderOffsets.h"
#include "store/StringUtils.h"

namespace {

constexpr double kNotificationTileHeight = 110;
constexpr double kTimeHeight = 48;
constexpr double kTimePickerHeight = 216;

} // namespace

std::vector<std::string> NotificationView::getNotificationList()
{
    return ReminderOffsets::choices();
}

std::shared_ptr<NotificationView> NotificationView::create(
    const ui::Rect& frame, const ui::Rect& rectFrame, const std::string& selectedNotification)
{
    auto popup = std::make_shared<NotificationView>(frame, rectFrame, selectedNotification);
    popup->pickerView_->setDataSource(popup);
    popup->pickerView_->setDelegate(popup);
    popup->pickerView_->reloadAllComponents();
    const auto& list = popup->pickerViewSource_;
    auto found = std::find(list.begin(), list.end(), popup->selectedNotification_);
    popup->pickerView_->selectRow(found == list.end() ? 0 : static_cast<int>(found - list.begin()), 0, true);
    popup->openInAnimation();
    return popup;
}

NotificationView::NotificationView(
    const ui::Rect& frame, const ui::Rect& rectFrame, const std::string& selectedNotification)
    : PopupFrameView(frame, BottomBarOnClose::Stays)
    , rectFrame_(rectFrame)
{
    pickerViewSource_ = getNotificationList();
    selectedNotification_
        = ReminderOffsets::isNoReminder(selectedNotification) ? "10 minutes before" : selectedNotification;
    registerOutlet("notifBgView_", notifBgView_);
    registerOutlet("timeLabel_", timeLabel_);
    registerOutlet("warningLabel_", warningLabel_);
    registerOutlet("pickerContainerView_", pickerContainerView_);
    registerOutlet("pickerView_", pickerView_);
    registerAction("doneButtonTapped", [this](ui::Control&) { doneButtonTapped(); });
    registerAction("cancelButtonTapped", [this](ui::Control&) { cancelButtonTapped(); });
    loadInterface("NotificationView");
    ensureOutlet(notifBgView_);
    ensureOutlet(timeLabel_);
    ensureOutlet(warningLabel_);
    ensureOutlet(pickerContainerView_);
    ensureOutlet(pickerView_);

    navLabel_->setText(base::L("Notification"));
    for (const auto& tile : { notifBgView_, pickerContainerView_ })
        applyTileShadow(*tile);

    setColors();
    enableSaveBtn(); // Done shows from the start
    setDefaultLabel();
}

void NotificationView::setColors()
{
    setFrameColors();
    auto theme = AppThemeConfig::instance().getTheme();
    notifBgView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    pickerContainerView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    timeLabel_->setTextColor(theme->fg_color_set_.theme_font_color_);
    warningLabel_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
}

double NotificationView::contentHeight(double) const
{
    return kContentMargin + kNotificationTileHeight + kContentMargin + kTimePickerHeight + kContentMargin;
}

void NotificationView::layoutContent(const ui::Rect& content)
{
    double width = content.size.width - 2 * kContentMargin;
    double x = content.origin.x + kContentMargin;
    double y = content.origin.y + kContentMargin;
    notifBgView_->setFrame({ { x, y }, { width, kNotificationTileHeight } });
    timeLabel_->setFrame({ { kContentMargin, kContentMargin / 2 }, { width - 2 * kContentMargin, kTimeHeight } });
    warningLabel_->setFrame({ { kContentMargin, kContentMargin / 2 + kTimeHeight },
        { width - 2 * kContentMargin, kNotificationTileHeight - kTimeHeight - kContentMargin } });
    y += kNotificationTileHeight + kContentMargin;
    double pickerHeight
        = std::max(0.0, std::min(kTimePickerHeight, content.origin.y + content.size.height - kContentMargin - y));
    pickerContainerView_->setFrame({ { x, y }, { width, pickerHeight } });
    pickerView_->setFrame({ { 0, 0 }, { width, pickerHeight } });
}

void NotificationView::setDefaultLabel()
{
    // Texts from older screens may carry blanks around them; they are shown trimmed but kept whole.
    timeLabel_->setText(StringUtils::trimString(selectedNotification_));
    warningLabel_->setText(calendarNote(selectedNotification_));
}

std::string NotificationView::timeText() const
{
    return timeLabel_->text();
}

std::string NotificationView::warningText() const
{
    return warningLabel_->text();
}

void NotificationView::didChooseNotification()
{
    enableSaveBtn();
    setDefaultLabel();
}

void NotificationView::doneButtonTapped()
{
    if (!canAnswer())
        return;
    answerAndClose([this] {
        if (auto delegate = delegate_.lock())
            delegate->didSelectNotification(selectedNotification_);
    });
}

void NotificationView::cancelButtonTapped()
{
    if (!canAnswer())
        return;
    answerAndClose();
}
