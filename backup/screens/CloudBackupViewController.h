#pragma once

#include <memory>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include "backup/screens/BackupView.h"
#include "backup/screens/RestoreView.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
class SegmentedControl;
}

class CloudBackupService;
class LoginController;

// "Automatic Backup Service": signed out, a panel that invites to sign in; signed in, a
// Backup/Restore switch over two horizontally paged panes (BackupView, RestoreView) and "Signout"
// at the right of the bar. Backup Now uploads at once, the schedule buttons choose the automatic
// backup, and the Restore pane downloads a chosen backup and hands it to the restore, which asks
// first. A spinner turns while the Drive is asked. The work goes through a CloudBackupService of
// its own and the shared LoginController. Main thread; made with std::make_shared and pushed.
class CloudBackupViewController : public ui::ViewController,
                                  public ui::ScrollViewDelegate,
                                  public BackupViewDelegate,
                                  public RestoreViewDelegate {
public:
    static constexpr const char* kSignInButtonId = "CloudBackup.signIn";
    static constexpr const char* kSignOutButtonId = "CloudBackup.signOut";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void backButtonTapped();
    void backupRestoreSegmentTapped();
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void signInToGoogleBtnTapped();
    void signOutBtnTapped();
    void didBackupButtonTapped() override;
    void didRestoreBtnTapped(const std::string& identifier) override;
    void setThemes();

    const std::shared_ptr<CloudBackupService>& cloudBackupService() const { return cloudBackupService_; }
    const std::shared_ptr<BackupView>& backupView() const { return backupView_; }
    const std::shared_ptr<RestoreView>& restoreView() const { return restoreView_; }
    ui::SegmentedControl& segmentCtrl() const { return *segmentCtrl_; }
    // Whether the Drive is being asked (the spinner turns).
    bool isWorking() const;
    bool isShowingSignIn() const;

private:
    void showSignedIn();
    void showSignedOut();
    // The folder check, then the listing and the refresh of both panes.
    void loadBackups();
    void refreshAfterListing();
    void startLoader();
    void stopLoader();

    std::shared_ptr<ui::SegmentedControl> segmentCtrl_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<BackupView> backupView_;
    std::shared_ptr<RestoreView> restoreView_;
    std::shared_ptr<ui::View> signInView_;
    std::shared_ptr<ui::Label> signInTitleView_;
    std::shared_ptr<ui::Label> signInTextView_;
    std::shared_ptr<ui::ActivityIndicatorView> loaderView_;
    std::shared_ptr<ui::Button> signInBtnView_;
    std::shared_ptr<CloudBackupService> cloudBackupService_;
    std::shared_ptr<ui::Button> signOutBarBtn_;
    int pendingWork_ = 0;
};
