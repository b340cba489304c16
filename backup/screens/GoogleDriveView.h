#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace services {
class DriveClient;
}
namespace ui {
class Button;
class Label;
}
class LoaderView;
class SpreadsheetSignIn;

// The second step of the spreadsheet upload: makes sure a cloud account is signed in, shows its
// address, uploads the CSV export it was given as a new file "Tallibo dd-MMM-yyyy" at the top of
// the user's drive, and says "Upload Successful" or "Upload Failed" in a small card that fades
// away. It sends only the bytes it was given (the export just written), never a file found on
// disk. It also signs the account out. The log never holds the account's address. Main thread;
// made with create(), then added over the first popup.
class GoogleDriveView : public ui::View {
public:
    static std::shared_ptr<GoogleDriveView> create(const ui::Rect& frame, std::string csvData);
    GoogleDriveView(const ui::Rect& frame, std::string csvData);

    void openInAnimation();
    void closeInAnimation();
    void setColors();
    void showView();
    void hideView();
    void signInSuccess();
    void cancelButtonTapped();
    void uploadToGDriveTapped();
    void signoutButtonTapped();

    // Today as the uploaded file's name writes it (SpreadsheetUpload::fileDate).
    static std::string getCurrentDate();

    // What the popup shows, for tests and pictures.
    bool isUploadAreaShown() const;
    bool isUploading() const { return uploading_; }
    bool isClosing() const { return closing_; }
    std::string emailText() const;
    std::string messageText() const;
    std::string detailText() const; // the text over the upload area
    const std::shared_ptr<services::DriveClient>& driveService() const { return driveService_; }

protected:
    void layoutSubviews() override;

private:
    // Asks the account to sign in (silently first) and shows the upload area once it is.
    void startSignIn();
    void showMessage(const std::string& message);
    // Says, in place of the upload area, why no account can be signed in here.
    void showSetupProblem(const std::string& problem);

    const std::string csvData_;
    std::shared_ptr<SpreadsheetSignIn> loginCtrl_;
    std::shared_ptr<services::DriveClient> driveService_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navLbl_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Label> uploadDetailLbl_;
    std::shared_ptr<ui::Label> emailLbl_;
    std::shared_ptr<ui::View> uploadView_;
    std::shared_ptr<ui::Button> uploadBtn_;
    std::shared_ptr<ui::Button> signoutBtn_;
    std::shared_ptr<ui::Label> signoutLbl_;
    std::shared_ptr<ui::View> alertPopup_;
    std::shared_ptr<ui::Label> msgLbl_;
    std::shared_ptr<LoaderView> loaderView_;
    bool uploading_ = false;
    bool closing_ = false;
    bool setupProblemShown_ = false;
};
