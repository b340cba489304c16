#pragma once

#include <memory>

#include "backup/screens/ExportPreferencesViewCtrl.h"
#include "interface/VXMailViewControllerDelegate.h"

// Nothing in the app opens this screen; it is built and tested for a host that wants it.
// The pushed "Email Transactions" screen: the export choices, a green "Send Email" row and the
// arrow button, both of which write the CSV export and open the mail composer with "Tallibo.csv"
// attached as text/csv. A failed export is shown and nothing is sent. The screen stays open after
// the composer closes. Main thread; made with std::make_shared and pushed.
class ExportViewCtrl : public ExportPreferencesViewCtrl, public VXMailViewControllerDelegate {
public:
    ExportViewCtrl();

    void exportCSV();
    void didSendEmailSuccessfully() override { }
    void didEmailCancelled() override { }

protected:
    void arrowButtonTapped() override { exportCSV(); }
    std::shared_ptr<ui::TableViewCell> sendCell(ui::TableView& tableView) override;

private:
    void exportFinished(const base::Status& status, std::string data);
};
