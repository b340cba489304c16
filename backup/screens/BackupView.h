#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}

class BackupProgressBar;

// What the Backup pane tells its screen.
class BackupViewDelegate {
public:
    virtual ~BackupViewDelegate() = default;
    virtual void didBackupButtonTapped() = 0;
};

// The Backup pane of the Automatic Backup Service screen: a card with the green "Backup Now"
// button in its circle, the text under it, a progress bar with a please-wait line, the last
// successful backup, the three schedule buttons (Weekly, Monthly, None; the choice is stored at
// once) and the next backup's date or "No automatic backup". Main thread; made with
// std::make_shared.
class BackupView : public ui::View {
public:
    static constexpr const char* kBackupButtonId = "BackupView.backupNow";

    explicit BackupView(const ui::Rect& frame);

    void setBackupDelegate_(std::weak_ptr<BackupViewDelegate> delegate) { backupDelegate_ = std::move(delegate); }

    void setColors();
    // Shows the stored schedule (weekly while none is stored), storing it.
    void setBackupDay();
    void backupNowButtonTapped();
    void weeklyButtonTapped();
    void monthlyButtonTapped();
    void noneButtonTapped();
    void setLastBackupDate();
    void setNextBackupDate();
    void fillProgress();
    void resetProgress();

    const std::shared_ptr<ui::Label>& backupDetailLabel() const { return backupDetailLabel_; }
    const std::shared_ptr<ui::Label>& lastDateLabel() const { return lastDateLabel_; }
    const std::shared_ptr<ui::Label>& nextBackupDateLabel() const { return nextBackupDateLabel_; }

private:
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::Button> backupBtn_;
    std::shared_ptr<ui::View> backupImageView_;
    std::shared_ptr<ui::Label> lastSuccessfulBackupLabel_;
    std::shared_ptr<ui::Label> lastDateLabel_;
    std::shared_ptr<ui::Label> backupDetailLabel_;
    std::shared_ptr<ui::Label> waitTextLabel_;
    std::shared_ptr<BackupProgressBar> progressView_;
    std::shared_ptr<ui::Label> sheduledBackupLabel_;
    std::shared_ptr<ui::Button> monthlyBtn_;
    std::shared_ptr<ui::Button> noneBtn_;
    std::shared_ptr<ui::Button> weeklyBtn_;
    std::shared_ptr<ui::Label> nextBackupDateLabel_;

protected:
    void layoutSubviews() override;

private:
    void chooseSchedule(std::int64_t backupDay);
    void setButtonActive(ui::Button& button);
    void setButtonInActive(ui::Button& button);

    std::weak_ptr<BackupViewDelegate> backupDelegate_;
};
