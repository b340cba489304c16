#pragma once

#include <memory>

#include "backup/screens/ExportPopupView.h"

class GoogleDriveView;

// The "Upload Spreadsheet" popup: the export card sliding up over the current screen. Its button
// writes the CSV export for the choices (away from the main thread) and, once written, opens the
// Drive popup over itself with exactly that export. A failed export is shown, and no Drive popup
// opens, so no earlier file can be uploaded in its place. Main thread; made with create(), then
// added by its opener.
class UploadToDriveView : public ExportPopupView {
public:
    static std::shared_ptr<UploadToDriveView> create(const ui::Rect& frame, std::weak_ptr<AppFrame> rootViewCtr);
    UploadToDriveView(const ui::Rect& frame, std::weak_ptr<AppFrame> rootViewCtr);

    void emailTransactionButtonTapped();
    void openInAnimation() override;
    void closeInAnimation() override;

    // The Drive popup opened last, while it is shown.
    std::shared_ptr<GoogleDriveView> driveView() const;

protected:
    void sendButtonTapped() override { emailTransactionButtonTapped(); }

private:
    void exportFinished(const base::Status& status, std::string data);

    std::weak_ptr<GoogleDriveView> driveView_;
};
