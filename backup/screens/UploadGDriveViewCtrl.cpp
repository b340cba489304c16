#include "backup/screens/UploadGDriveViewCtrl.h"

#include "platform/base/Localization.h"
#include "platform/ui/NavigationController.h"

#include "backup/screens/GDriveViewController.h"
#include "interface/LoaderView.h"

UploadGDriveViewCtrl::UploadGDriveViewCtrl()
    : ExportPreferencesViewCtrl(
        { base::L("Upload Spreadsheet"), base::L("Upload Preferences"), base::L("Upload to Google drive") })
{
}

void UploadGDriveViewCtrl::uploadCSV()
{
    generateCSV([this](const base::Status& status, std::string data) {
        loaderView_->hideLoader();
        if (!status) {
            showMessage(base::L("The transactions could not be exported, so nothing was uploaded."));
            return;
        }
        if (auto* navigation = navigationController())
            navigation->pushViewController(std::make_shared<GDriveViewController>(std::move(data)), true);
    });
}
