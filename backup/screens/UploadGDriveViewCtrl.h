#pragma once

#include <memory>

#include "backup/screens/ExportPreferencesViewCtrl.h"

// Nothing in the app opens this screen; it is built and tested for a host that wants it.
// The pushed "Upload Spreadsheet" screen: the export choices and the arrow button, which writes
// the CSV export and, once written, pushes the drive screen with exactly that export. A failed
// export is shown and nothing is pushed. Main thread; made with std::make_shared and pushed.
class UploadGDriveViewCtrl : public ExportPreferencesViewCtrl {
public:
    UploadGDriveViewCtrl();

    void uploadCSV();

protected:
    void arrowButtonTapped() override { uploadCSV(); }
};
