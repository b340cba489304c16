#include "backup/screens/RestoreView.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include "backup/CloudBackupUtils.h"
#include "interface/AppThemeConfig.h"

namespace {

constexpr double kSideInset = 15;
constexpr double kHolder = 60;
constexpr double kRowGap = 20;
constexpr double kTop = 20;

struct Slot {
    std::shared_ptr<ui::View> holder;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::View> card;
    std::shared_ptr<ui::Label> name;
    std::shared_ptr<ui::Label> date;
};

Slot makeSlot(ui::View& parent, const char* identifier)
{
    Slot slot;
    slot.holder = std::make_shared<ui::View>(ui::Rect { {}, { kHolder, kHolder } });
    slot.holder->layer().setCornerRadius(kHolder / 2);
    slot.holder->layer().setBorderWidth(1);
    parent.addSubview(slot.holder);
    slot.button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    slot.button->setAccessibilityIdentifier(identifier);
    if (auto image = ui::Image::named("restoreBackup"))
        slot.button->setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    slot.button->setFrame({ {}, { kHolder, kHolder } });
    slot.holder->addSubview(slot.button);
    slot.card = std::make_shared<ui::View>(ui::Rect {});
    slot.card->layer().setCornerRadius(10);
    slot.card->layer().setShadowColor(ui::Color::black());
    slot.card->layer().setShadowOpacity(0.1);
    slot.card->layer().setShadowRadius(3);
    slot.card->layer().setShadowOffset({ 0, 3 });
    slot.card->setHidden(true);
    parent.addSubview(slot.card);
    slot.name = std::make_shared<ui::Label>(ui::Rect {});
    slot.name->setFont(ui::Font::named("Avenir-Medium", 16));
    slot.card->addSubview(slot.name);
    slot.date = std::make_shared<ui::Label>(ui::Rect {});
    slot.date->setFont(ui::Font::named("Avenir-Book", 14));
    slot.card->addSubview(slot.date);
    return slot;
}

} // namespace

RestoreView::RestoreView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::clear());
    auto upper = makeSlot(*this, kNewRestoreId);
    newRestoreButtonView_ = upper.holder;
    newRestoreButton_ = upper.button;
    newFileView_ = upper.card;
    newFileNameLabel_ = upper.name;
    newFileDateLabel_ = upper.date;
    auto lower = makeSlot(*this, kOldRestoreId);
    oldRestoreButtonView_ = lower.holder;
    oldRestoreButton_ = lower.button;
    oldFileView_ = lower.card;
    oldFileNameLabel_ = lower.name;
    oldFileDateLabel_ = lower.date;
    newRestoreButton_->addAction([this](ui::Control&) { newFileRestoreBtnTapped(); }, ui::ControlEvents::TouchUpInside);
    oldRestoreButton_->addAction([this](ui::Control&) { oldFileRestoreBtnTapped(); }, ui::ControlEvents::TouchUpInside);
    newRestoreButtonView_->setHidden(true);
    oldRestoreButtonView_->setHidden(true);

    noBackupFile_ = std::make_shared<ui::Label>(ui::Rect {});
    noBackupFile_->setFont(ui::Font::named("Avenir-Medium", 16));
    noBackupFile_->setTextAlignment(ui::TextAlignment::Center);
    noBackupFile_->setNumberOfLines(0);
    noBackupFile_->setText(base::L("No backups on the Drive yet. Backups you make show here."));
    noBackupFile_->setHidden(true);
    addSubview(noBackupFile_);
    setColors();
}

void RestoreView::layoutSubviews()
{
    double width = bounds().size.width;
    double cardX = kSideInset + kHolder + 15;
    double cardWidth = width - cardX - kSideInset;
    for (int row = 0; row < 2; ++row) {
        double y = kTop + row * (kHolder + kRowGap);
        auto& holder = row == 0 ? newRestoreButtonView_ : oldRestoreButtonView_;
        auto& card = row == 0 ? newFileView_ : oldFileView_;
        holder->setFrame({ { kSideInset, y }, { kHolder, kHolder } });
        card->setFrame({ { cardX, y }, { cardWidth, kHolder } });
        auto& name = row == 0 ? newFileNameLabel_ : oldFileNameLabel_;
        auto& date = row == 0 ? newFileDateLabel_ : oldFileDateLabel_;
        name->setFrame({ { 15, 8 }, { cardWidth - 30, 24 } });
        date->setFrame({ { 15, 32 }, { cardWidth - 30, 20 } });
    }
    noBackupFile_->setFrame({ { kSideInset * 2, kTop }, { width - 4 * kSideInset, 60 } });
}

void RestoreView::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    for (auto* holder : { newRestoreButtonView_.get(), oldRestoreButtonView_.get() }) {
        holder->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
        holder->layer().setBorderColor(theme->fg_color_set_.theme_font_color_);
    }
    for (auto* button : { newRestoreButton_.get(), oldRestoreButton_.get() })
        button->setTintColor(theme->fg_color_set_.theme_font_color_);
    for (auto* card : { newFileView_.get(), oldFileView_.get() })
        card->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    for (auto* label : { newFileNameLabel_.get(), newFileDateLabel_.get(), oldFileNameLabel_.get(),
             oldFileDateLabel_.get(), noBackupFile_.get() })
        label->setTextColor(theme->fg_color_set_.text_font_color_);
}

RestoreFileData RestoreView::getFileDetails(const std::string& fileName)
{
    return CloudBackupUtils::getFileDataFromFile(fileName).value_or(RestoreFileData {});
}

void RestoreView::updateRestoreList(const std::vector<services::DriveFile>& files)
{
    bool none = files.empty();
    noBackupFile_->setHidden(!none);
    newFileView_->setHidden(none);
    newRestoreButtonView_->setHidden(none);
    oldFileView_->setHidden(files.size() < 2);
    oldRestoreButtonView_->setHidden(files.size() < 2);
    newFileId_.clear();
    oldFileId_.clear();
    // The round button shows only an image: it is named after the backup it restores.
    auto fill = [](const services::DriveFile& file, ui::Label& name, ui::Label& date, ui::Button& button) {
        auto details = getFileDetails(file.name);
        name.setText(details.fileName_.empty() ? file.name : details.fileName_);
        date.setText(details.dateTime_);
        button.setAccessibilityLabel(base::L("Restore") + " " + name.text()
            + (details.dateTime_.empty() ? std::string() : ", " + details.dateTime_));
    };
    if (!none) {
        newFileId_ = files[0].identifier;
        fill(files[0], *newFileNameLabel_, *newFileDateLabel_, *newRestoreButton_);
    }
    if (files.size() >= 2) {
        oldFileId_ = files[1].identifier;
        fill(files[1], *oldFileNameLabel_, *oldFileDateLabel_, *oldRestoreButton_);
    }
}

void RestoreView::newFileRestoreBtnTapped()
{
    base::trace("New File Restore Btn");
    if (auto delegate = restoreDelegate_.lock(); delegate && !newFileId_.empty())
        delegate->didRestoreBtnTapped(newFileId_);
}

void RestoreView::oldFileRestoreBtnTapped()
{
    base::trace("Old File Restore Btn");
    if (auto delegate = restoreDelegate_.lock(); delegate && !oldFileId_.empty())
        delegate->didRestoreBtnTapped(oldFileId_);
}
