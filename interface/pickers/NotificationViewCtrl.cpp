#include "interface/pickers/NotificationViewCtrl.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"
#include "interface/pickers/NotificationSelViewFactory.h"
#include "interface/pickers/detail/FactoryFrames.h"
#include "store/ReminderOffsets.h"
#include "store/StringUtils.h"

void NotificationViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    NotificationSelViewFactory factory;
    auto theme = AppThemeConfig::instance().getTheme();
    pickerViewSource_ = ReminderOffsets::choices();
    // A reminder made elsewhere (such as three days before) stays choosable as the first row.
    if (std::find(pickerViewSource_.begin(), pickerViewSource_.end(), selectedNotification_) == pickerViewSource_.end())
        pickerViewSource_.insert(pickerViewSource_.begin(), selectedNotification_);
    setUpScreen(base::L("Notification"), [this] { saveBtnPresed(); });

    auto tile = factory.createRepeatBgView();
    factoryframes::fitToWidth(*tile, view()->bounds().size.width);
    styleValueBox(*tile);
    view()->addSubview(tile);
    float width = static_cast<float>(tile->bounds().size.width);
    bigLabel_ = factory.createRepeatLabel(width);
    styleValueLabel(*bigLabel_);
    bigLabel_->setTag(kBigLabelTag);
    recNoneYPt_ = static_cast<int>(bigLabel_->frame().origin.y);
    tile->addSubview(bigLabel_);
    noteLabel_ = factory.createRepeatDescLabel(width);
    noteLabel_->setFont(ui::Font::named("Avenir-Book", 16));
    noteLabel_->setNumberOfLines(0);
    noteLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    noteLabel_->setTextAlignment(ui::TextAlignment::Center);
    noteLabel_->setTag(kNoteLabelTag);
    tile->addSubview(noteLabel_);
    showSelection();

    // The picker is made once; appearing again only selects the current row.
    picker_ = factory.createPicker();
    factoryframes::fitToWidth(*picker_, view()->bounds().size.width);
    picker_->setTag(kPickerTag);
    picker_->setAccessibilityLabel(title()); // named as what it sets, not by the value it shows
    auto self = std::static_pointer_cast<NotificationViewCtrl>(shared_from_this());
    picker_->setDataSource(self);
    picker_->setDelegate(self);
    view()->addSubview(picker_);
    addActivityIndicator();
}

void NotificationViewCtrl::viewWillAppear(bool animated)
{
    picker_->reloadAllComponents();
    auto found = std::find(pickerViewSource_.begin(), pickerViewSource_.end(), selectedNotification_);
    if (found != pickerViewSource_.end())
        picker_->selectRow(static_cast<int>(found - pickerViewSource_.begin()), 0, true);
    ui::ViewController::viewWillAppear(animated);
}

void NotificationViewCtrl::showSelection()
{
    bigLabel_->setText(StringUtils::trimString(selectedNotification_));
    auto frame = bigLabel_->frame();
    bool none = ReminderOffsets::isNoReminder(selectedNotification_);
    frame.origin.y = recNoneYPt_ + (none ? kNoneLabelDrop : 0);
    bigLabel_->setFrame(frame);
    noteLabel_->setText(calendarNote(selectedNotification_));
}

void NotificationViewCtrl::saveBtnPresed()
{
    handOver([this] {
        if (auto delegate = delegate_.lock())
            delegate->didSelectNotification(selectedNotification_);
    });
}

void NotificationViewCtrl::cancelBtnPresed()
{
    popScreen();
}
