#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace services {
class DriveClient;
}
namespace ui {
class Button;
class Label;
}
class LoaderView;

// Nothing in the app opens this screen (only the upload screen nothing opens pushes it); it is
// built and tested for a host that wants it.
// The pushed drive screen of the navigation-based upload: signs in through the platform's sign-in
// client (interactively, when nobody is signed in), then shows a big upload button that puts the
// CSV export it was given at the top of the user's drive as "Tallibo dd-MMM-yyyy", and a sign-out
// button. Success and failure show in a small grey card. The log never holds the account's name
// or address. Main thread; made with std::make_shared and pushed.
class GDriveViewController : public ui::ViewController {
public:
    explicit GDriveViewController(std::string csvData);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Builds the upload view (once) when the drive client can be authorized, else signs in.
    void loadData();
    void uploadToGoogleDrive();
    void signoutButtonClicked();
    void signIn();
    void backButtonTapped();

    // Today as the uploaded file's name writes it (SpreadsheetUpload::fileDate).
    static std::string getCurrentDate();

    // What the screen shows, for tests.
    bool isUploadViewShown() const { return uploadButton_ != nullptr; }
    bool isUploading() const { return uploading_; }
    std::string messageText() const;

private:
    void signedIn();
    void showMessage(const std::string& message);

    const std::string csvData_;
    std::shared_ptr<services::DriveClient> driveService_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::Label> msgLbl_;
    std::shared_ptr<LoaderView> loaderView_;
    std::shared_ptr<ui::Button> uploadButton_;
    bool uploading_ = false;
    bool signingIn_ = false;
};
