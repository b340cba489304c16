#include "backup/screens/BackupView.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include "backup/CloudBackupSettingManager.h"
#include "backup/CloudBackupUtils.h"
#include "backup/screens/BackupProgressBar.h"
#include "interface/AppThemeConfig.h"

namespace {

// The fixed green of the Backup Now button and its circle.
constexpr ui::Color kBackupGreen = ui::Color::fromRGBA8(0x35, 0xE0, 0x90);
constexpr double kCardInset = 15;
constexpr double kCircle = 110;
constexpr double kPad = 20;
constexpr double kScheduleHeight = 34;
constexpr double kBackupCardHeight = 400;

std::shared_ptr<ui::Label> makeLabel(const char* font, double size)
{
    auto label = std::make_shared<ui::Label>(ui::Rect {});
    label->setFont(ui::Font::named(font, size));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

BackupView::BackupView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::clear());
    contentView_ = std::make_shared<ui::View>(ui::Rect {});
    contentView_->layer().setCornerRadius(10);
    contentView_->layer().setShadowColor(ui::Color::black());
    contentView_->layer().setShadowOpacity(0.1);
    contentView_->layer().setShadowRadius(3);
    contentView_->layer().setShadowOffset({ 0, 3 });
    addSubview(contentView_);

    backupImageView_ = std::make_shared<ui::View>(ui::Rect { {}, { kCircle, kCircle } });
    backupImageView_->layer().setCornerRadius(kCircle / 2);
    backupImageView_->layer().setBorderWidth(2);
    backupImageView_->layer().setBorderColor(kBackupGreen);
    contentView_->addSubview(backupImageView_);

    backupBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    backupBtn_->setAccessibilityIdentifier(kBackupButtonId);
    backupBtn_->setAccessibilityLabel(base::L("Backup Now")); // shown by its image alone
    if (auto image = ui::Image::named("backupNow"))
        backupBtn_->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    backupBtn_->setTintColor(kBackupGreen);
    backupBtn_->addAction([this](ui::Control&) { backupNowButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    contentView_->addSubview(backupBtn_);

    backupDetailLabel_ = makeLabel("Avenir-Heavy", 17);
    backupDetailLabel_->setAccessibilityIdentifier("BackupView.detail");
    contentView_->addSubview(backupDetailLabel_);
    progressView_ = std::make_shared<BackupProgressBar>(ui::Rect { {}, { 200, 6 } });
    progressView_->setAccessibilityIdentifier("BackupView.progress");
    contentView_->addSubview(progressView_);
    waitTextLabel_ = makeLabel("Avenir-Book", 13);
    waitTextLabel_->setText(base::L("Please wait while your data is backed up."));
    waitTextLabel_->setHidden(true);
    contentView_->addSubview(waitTextLabel_);

    lastSuccessfulBackupLabel_ = makeLabel("Avenir-Book", 14);
    lastSuccessfulBackupLabel_->setText(base::L("Last successful backup"));
    contentView_->addSubview(lastSuccessfulBackupLabel_);
    lastDateLabel_ = makeLabel("Avenir-Medium", 16);
    lastDateLabel_->setAccessibilityIdentifier("BackupView.lastDate");
    contentView_->addSubview(lastDateLabel_);

    sheduledBackupLabel_ = makeLabel("Avenir-Medium", 15);
    sheduledBackupLabel_->setText(base::L("Automatic backup"));
    contentView_->addSubview(sheduledBackupLabel_);
    auto scheduleButton = [this](const char* title, const char* identifier, void (BackupView::*action)()) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setTitle(base::L(title));
        button->setAccessibilityIdentifier(identifier);
        button->layer().setCornerRadius(5);
        button->addAction([this, action](ui::Control&) { (this->*action)(); }, ui::ControlEvents::TouchUpInside);
        contentView_->addSubview(button);
        return button;
    };
    weeklyBtn_ = scheduleButton("Weekly", "BackupView.weekly", &BackupView::weeklyButtonTapped);
    monthlyBtn_ = scheduleButton("Monthly", "BackupView.monthly", &BackupView::monthlyButtonTapped);
    noneBtn_ = scheduleButton("None", "BackupView.none", &BackupView::noneButtonTapped);
    nextBackupDateLabel_ = makeLabel("Avenir-Book", 14);
    nextBackupDateLabel_->setAccessibilityIdentifier("BackupView.nextDate");
    contentView_->addSubview(nextBackupDateLabel_);

    backupDetailLabel_->setText(base::L("Backup Now"));
    setColors();
    setBackupDay();
}

void BackupView::layoutSubviews()
{
    double width = bounds().size.width - 2 * kCardInset;
    contentView_->setFrame({ { kCardInset, kCardInset }, { width, kBackupCardHeight } });
    double inner = width - 2 * kPad;
    backupImageView_->setFrame({ { (width - kCircle) / 2, 20 }, { kCircle, kCircle } });
    backupBtn_->setFrame(backupImageView_->frame());
    backupDetailLabel_->setFrame({ { kPad, 140 }, { inner, 24 } });
    progressView_->setFrame({ { kPad + 20, 172 }, { inner - 40, 6 } });
    waitTextLabel_->setFrame({ { kPad, 184 }, { inner, 20 } });
    lastSuccessfulBackupLabel_->setFrame({ { kPad, 214 }, { inner, 20 } });
    lastDateLabel_->setFrame({ { kPad, 236 }, { inner, 24 } });
    sheduledBackupLabel_->setFrame({ { kPad, 278 }, { inner, 22 } });
    double gap = 10;
    double buttonWidth = (inner - 2 * gap) / 3;
    weeklyBtn_->setFrame({ { kPad, 308 }, { buttonWidth, kScheduleHeight } });
    monthlyBtn_->setFrame({ { kPad + buttonWidth + gap, 308 }, { buttonWidth, kScheduleHeight } });
    noneBtn_->setFrame({ { kPad + 2 * (buttonWidth + gap), 308 }, { buttonWidth, kScheduleHeight } });
    nextBackupDateLabel_->setFrame({ { kPad, 356 }, { inner, 22 } });
}

void BackupView::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    contentView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    lastSuccessfulBackupLabel_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    for (auto* label : { lastDateLabel_.get(), backupDetailLabel_.get(), sheduledBackupLabel_.get(),
             nextBackupDateLabel_.get(), waitTextLabel_.get() })
        label->setTextColor(theme->fg_color_set_.text_font_color_);
    waitTextLabel_->setAlpha(0.7);
    progressView_->setColors(theme->bg_color_set_.non_text_bg_color_, kBackupGreen);
    setBackupDay();
}

void BackupView::setBackupDay()
{
    auto day = CloudBackupSettingManager::backupDay();
    if (day == CloudBackupSettingManager::kWeekly)
        weeklyButtonTapped();
    else if (day == CloudBackupSettingManager::kMonthly)
        monthlyButtonTapped();
    else
        noneButtonTapped();
}

void BackupView::setButtonActive(ui::Button& button)
{
    auto theme = AppThemeConfig::instance().getTheme();
    button.setTitleColor(theme->fg_color_set_.theme_font_color_);
    button.setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    button.layer().setBorderColor(theme->fg_color_set_.theme_font_color_);
    button.layer().setBorderWidth(1);
}

void BackupView::setButtonInActive(ui::Button& button)
{
    auto theme = AppThemeConfig::instance().getTheme();
    button.setTitleColor(theme->fg_color_set_.detail_text_font_color_);
    button.setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    button.layer().setBorderColor(theme->fg_color_set_.detail_text_font_color_);
    button.layer().setBorderWidth(0.33);
}

void BackupView::chooseSchedule(std::int64_t backupDay)
{
    setButtonInActive(*weeklyBtn_);
    setButtonInActive(*monthlyBtn_);
    setButtonInActive(*noneBtn_);
    auto& chosen = backupDay == CloudBackupSettingManager::kWeekly ? *weeklyBtn_
        : backupDay == CloudBackupSettingManager::kMonthly         ? *monthlyBtn_
                                                                   : *noneBtn_;
    setButtonActive(chosen);
    CloudBackupSettingManager::setBackupDay(backupDay);
    setNextBackupDate();
}

void BackupView::weeklyButtonTapped()
{
    chooseSchedule(CloudBackupSettingManager::kWeekly);
}

void BackupView::monthlyButtonTapped()
{
    chooseSchedule(CloudBackupSettingManager::kMonthly);
}

void BackupView::noneButtonTapped()
{
    chooseSchedule(CloudBackupSettingManager::kNoAutomaticBackup);
}

void BackupView::backupNowButtonTapped()
{
    backupDetailLabel_->setText(base::L("Backup in progress"));
    progressView_->setProgress(0, false);
    progressView_->setProgress(0.6f, true);
    waitTextLabel_->setHidden(false);
    if (auto delegate = backupDelegate_.lock())
        delegate->didBackupButtonTapped();
}

void BackupView::fillProgress()
{
    progressView_->setProgress(1, true);
}

void BackupView::resetProgress()
{
    progressView_->setProgress(0, true);
}

void BackupView::setLastBackupDate()
{
    std::weak_ptr<ui::View> weak = sharedView();
    base::Dispatch::after(1, [weak] {
        if (auto self = std::static_pointer_cast<BackupView>(weak.lock()))
            self->resetProgress();
    });
    waitTextLabel_->setHidden(true);
    backupDetailLabel_->setText(base::L("Backup Now"));
    if (CloudBackupUtils::isFirstTimeBackup()) {
        lastSuccessfulBackupLabel_->setHidden(true);
        nextBackupDateLabel_->setHidden(true);
        lastDateLabel_->setText(base::L("No backup yet"));
        return;
    }
    lastSuccessfulBackupLabel_->setHidden(false);
    nextBackupDateLabel_->setHidden(false);
    setNextBackupDate();
    lastDateLabel_->setText(CloudBackupSettingManager::getLastSuccessfulBackup().value_or(""));
}

void BackupView::setNextBackupDate()
{
    auto day = CloudBackupSettingManager::backupDay();
    if (day == CloudBackupSettingManager::kNoAutomaticBackup) {
        nextBackupDateLabel_->setText(base::L("No automatic backup"));
        return;
    }
    nextBackupDateLabel_->setText(
        base::L("Next backup on ") + CloudBackupUtils::getLastSuccessfulBackupDate(day).value_or(""));
}
