#pragma once

#include <memory>
#include <string>

#include "platform/base/Date.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "backup/RestoreBackedUpData.h"
#include "interface/VXMailViewControllerDelegate.h"

namespace ui {
class ScrollView;
}

class LoaderView;
class VlxButton;

// "Backup / Restore": the e-mail backup. A large "Email Backup" button builds the backup archive
// (RestoreBackedUpData, the same file as every backup) and opens the mail composer with it attached
// under the archive's own file name, which its text names too; two texts below explain the backup and how opening the
// attachment restores it. The archive is built away from the main thread behind the loader; a backup that could not be
// built is said so and nothing is composed. Without a mail account it says so and does nothing.
// Main thread; made with std::make_shared and pushed.
class ImportExportBackupViewController : public ui::ViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public VXMailViewControllerDelegate {
public:
    static constexpr const char* kAttachmentName = RestoreBackedUpData::kArchiveName;
    static constexpr const char* kBackupButtonId = "ImportExportBackup.emailBackup";

    ImportExportBackupViewController();

    void viewDidLoad() override;

    void exportBackup();
    void backButtonTapped();
    // The mail's subject for a backup made at `now`: "Tallibo Backup - " and the date and time in
    // the short styles of the device's locale.
    static std::string subjectForDate(base::Date now);
    static std::string emailBody();
    // The height `text` needs at the labels' width.
    double calculateHeight(const std::string& text) const;

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;

    void didSendEmailSuccessfully() override { }
    void didEmailCancelled() override { }

    const std::shared_ptr<LoaderView>& loadingView() const { return loadingView_; }
    bool isExporting() const { return exporting_; }

private:
    bool isPresented_ = false;
    double cellHeight1_ = 0;
    double cellHeight2_ = 0;
    std::string backupLblText_;
    std::string restoreLblText_;
    float cellLblWt_ = 0;

    // `failure`: why there is no archive (its kind names a full disk in the alert).
    void backupBuilt(std::shared_ptr<std::string> archive, const base::Status& failure);
    static void showMessage(const std::string& message);

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<VlxButton> backupButton_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<LoaderView> loadingView_;
    bool exporting_ = false;
};
