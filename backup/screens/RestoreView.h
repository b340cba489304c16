#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/DriveClient.h"
#include "platform/ui/View.h"

#include "backup/RestoreFileData.h"

namespace ui {
class Button;
class Label;
}

// What the Restore pane tells its screen: the Drive identifier of the backup to restore.
class RestoreViewDelegate {
public:
    virtual ~RestoreViewDelegate() = default;
    virtual void didRestoreBtnTapped(const std::string& identifier) = 0;
};

// The Restore pane of the Automatic Backup Service screen: the two backups kept on the Drive,
// newest on top, each a round restore button beside a card with the backup's name and its date
// and time; "No backups yet" when there is none. Main thread; made with std::make_shared.
class RestoreView : public ui::View {
public:
    static constexpr const char* kNewRestoreId = "RestoreView.restoreNewest";
    static constexpr const char* kOldRestoreId = "RestoreView.restoreOlder";

    explicit RestoreView(const ui::Rect& frame);

    void setRestoreDelegate_(std::weak_ptr<RestoreViewDelegate> delegate) { restoreDelegate_ = std::move(delegate); }

    void setColors();
    // The backups of the last listing, newest first.
    void updateRestoreList(const std::vector<services::DriveFile>& files);
    // The stem and date of a backup's name; both empty for a name of another form.
    static RestoreFileData getFileDetails(const std::string& fileName);
    void newFileRestoreBtnTapped();
    void oldFileRestoreBtnTapped();

    const std::shared_ptr<ui::Label>& newFileDateLabel() const { return newFileDateLabel_; }
    const std::shared_ptr<ui::Label>& newFileNameLabel() const { return newFileNameLabel_; }
    const std::shared_ptr<ui::View>& newFileView() const { return newFileView_; }
    const std::shared_ptr<ui::Label>& noBackupFile() const { return noBackupFile_; }
    const std::shared_ptr<ui::View>& oldFileView() const { return oldFileView_; }

private:
    std::shared_ptr<ui::View> newRestoreButtonView_;
    std::shared_ptr<ui::Button> newRestoreButton_;
    std::shared_ptr<ui::View> newFileView_;
    std::shared_ptr<ui::Label> newFileNameLabel_;
    std::shared_ptr<ui::Label> newFileDateLabel_;
    std::shared_ptr<ui::View> oldRestoreButtonView_;
    std::shared_ptr<ui::Button> oldRestoreButton_;
    std::shared_ptr<ui::View> oldFileView_;
    std::shared_ptr<ui::Label> oldFileNameLabel_;
    std::shared_ptr<ui::Label> oldFileDateLabel_;
    std::shared_ptr<ui::Label> noBackupFile_;
    std::string newFileId_;
    std::string oldFileId_;

protected:
    void layoutSubviews() override;

private:
    std::weak_ptr<RestoreViewDelegate> restoreDelegate_;
};
