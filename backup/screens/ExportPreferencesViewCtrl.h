#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Status.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "backup/screens/ExportPeriodViewCtrlDelegate.h"
#include "backup/screens/ExportTransTypeViewDelegate.h"
#include "backup/screens/ExportViewAccountListDelegate.h"

class AppFrame;
class LoaderView;
class VlxButton;
namespace ui {
class Label;
class ScrollView;
}

// Nothing in the app opens the screens built on this class; they are built and tested for a host
// that wants them.
// The navigation-based export screens (by e-mail, and to the drive): a table of the choices
// "Account", "Period" and "Transaction Type" under a header, each row pushing its list screen,
// and a big arrow button with a caption. The lists report their choice when they close. It starts
// on the frame's default account, "This Month" and all transactions, falls back to the default
// account when the chosen one was deleted, and writes the CSV export for the choices away from the
// main thread. Main thread; made with std::make_shared and pushed.
class ExportPreferencesViewCtrl : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ExportViewAccountListDelegate,
                                  public ExportPeriodViewCtrlDelegate,
                                  public ExportTransTypeViewDelegate {
public:
    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateView();
    void backButtonTapped();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void accountListSelectedAccount(const std::shared_ptr<AccountRecord>& account) override;
    void allAccountSelected() override;
    void selectedPeriodType(const std::string& period) override;
    void selectedPeriodRangeWithStartDate(base::Date startDate, base::Date endDate) override;
    void selectedTransactionType(const std::string& transactionType) override;

    // The row values as shown.
    std::vector<std::string> rowValues() const;
    bool isExporting() const { return exporting_; }

protected:
    struct Texts {
        std::string title; // the screen's title
        std::string header; // the table's header
        std::string caption; // under the arrow button
    };
    explicit ExportPreferencesViewCtrl(Texts texts);

    // What the arrow button (and the send row, where there is one) does.
    virtual void arrowButtonTapped() = 0;
    // A second section of one row below the choices (the send row); none by default.
    virtual std::shared_ptr<ui::TableViewCell> sendCell(ui::TableView& tableView);

    // Writes the export of the choices in the background; `done` gets the outcome and the bytes on
    // the main thread. Does nothing while one runs.
    void generateCSV(std::function<void(const base::Status&, std::string data)> done);
    void showMessage(const std::string& message);

    std::shared_ptr<LoaderView> loaderView_;

private:
    std::vector<std::shared_ptr<AccountRecord>> exportedAccounts() const;

    const Texts texts_;
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that pushed the screen; not owned
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<VlxButton> arrowButton_;
    std::shared_ptr<ui::Label> captionLbl_;
    std::vector<std::string> tableRowList_;
    std::shared_ptr<AccountRecord> account_;
    bool isAllAccountSelected_ = false;
    std::string selectedPeriod_ = "This Month";
    std::string selectedTransType_ = "All";
    std::optional<base::Date> startDate_;
    std::optional<base::Date> endDate_;
    bool isCustomRange_ = false;
    bool exporting_ = false;
};
