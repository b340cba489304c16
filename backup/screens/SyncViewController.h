#pragma once

#include <memory>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class AppFrame;
class LoaderView;

// The "Cloud Sync" screen: one row, "DropBox Sync", with a round button. No sync service stands
// behind the row on this platform: the button says so and changes nothing. The table reloads when
// "ValidatingDropboxSession" is posted. Main thread; made with std::make_shared and pushed.
class SyncViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kValidatingSessionNotification = "ValidatingDropboxSession";

    SyncViewController();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

    void viewDidLoad() override;
    void backButtonTapped();
    void dropboxLoginRefresh();
    // The row's button: there is no sync service to sign in to, so the user is told.
    void dropBoxAuthentication();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;

    ui::TableView* tableView() const { return tableView_.get(); }
    LoaderView* loaderView() const { return loaderView_.get(); }

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<LoaderView> loaderView_;
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that pushed the screen; not owned
    base::NotificationCenter::Observation sessionObservation_;
};
