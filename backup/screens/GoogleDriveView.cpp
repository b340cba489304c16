#include "backup/screens/GoogleDriveView.h"

#include <algorithm>

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/services/DriveClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include "backup/screens/ExportCard.h"
#include "backup/screens/LoginController.h"
#include "backup/screens/SpreadsheetSignIn.h"
#include "backup/screens/SpreadsheetUpload.h"
#include "interface/AppThemeConfig.h"
#include "interface/ConfirmAlert.h"
#include "interface/LoaderView.h"
#include "interface/PopupLayout.h"
#include "interface/VlxButton.h"

namespace {

constexpr double kDriveCardHeight = 360;
constexpr double kDriveDetailHeight = 44;
constexpr double kEmailHeight = 24;
constexpr double kDriveUploadHeight = 150;
constexpr double kDriveSignoutSize = 35;
constexpr double kMessageWidth = 200;
constexpr double kMessageHeight = 80;

// The named picture, drawn in the tint of the view that shows it.
std::shared_ptr<ui::Image> templateImage(const char* name)
{
    auto image = ui::Image::named(name);
    return image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
}

} // namespace

std::shared_ptr<GoogleDriveView> GoogleDriveView::create(const ui::Rect& frame, std::string csvData)
{
    auto view = std::make_shared<GoogleDriveView>(frame, std::move(csvData));
    view->startSignIn();
    view->setColors();
    view->openInAnimation();
    return view;
}

GoogleDriveView::GoogleDriveView(const ui::Rect& frame, std::string csvData)
    : ui::View(frame)
    , csvData_(std::move(csvData))
    , loginCtrl_(SpreadsheetSignIn::instance())
    , driveService_(std::make_shared<services::DriveClient>())
{
    auto card
        = ExportCard::add(*this, base::L("Upload Spreadsheet"), "GoogleDriveView", [this] { cancelButtonTapped(); });
    bgView_ = card.cover;
    popupView_ = card.card;
    navView_ = card.titleBar;
    navLbl_ = card.title;
    cancelBtn_ = card.cancel;

    uploadDetailLbl_ = std::make_shared<ui::Label>();
    uploadDetailLbl_->setText(base::L("Upload selected preference to Google drive"));
    uploadDetailLbl_->setFont(ui::Font::named("Avenir-Book", 15));
    uploadDetailLbl_->setTextAlignment(ui::TextAlignment::Center);
    uploadDetailLbl_->setNumberOfLines(0);
    uploadDetailLbl_->setAlpha(0.8);
    popupView_->addSubview(uploadDetailLbl_);

    emailLbl_ = std::make_shared<ui::Label>();
    emailLbl_->setFont(ui::Font::named("Avenir-Medium", 15));
    emailLbl_->setTextAlignment(ui::TextAlignment::Center);
    popupView_->addSubview(emailLbl_);

    uploadView_ = std::make_shared<ui::View>();
    uploadBtn_ = std::make_shared<VlxButton>();
    uploadBtn_->setImage(templateImage("uploadArrow"));
    uploadBtn_->setAccessibilityIdentifier("GoogleDriveView.upload");
    uploadBtn_->addAction([this](ui::Control&) { uploadToGDriveTapped(); }, ui::ControlEvents::TouchUpInside);
    uploadView_->addSubview(uploadBtn_);
    popupView_->addSubview(uploadView_);

    signoutBtn_ = std::make_shared<VlxButton>();
    signoutBtn_->setImage(templateImage("signout"));
    signoutBtn_->setAccessibilityIdentifier("GoogleDriveView.signout");
    signoutBtn_->addAction([this](ui::Control&) { signoutButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    popupView_->addSubview(signoutBtn_);
    signoutLbl_ = std::make_shared<ui::Label>();
    signoutLbl_->setText(base::L("Sign out"));
    signoutLbl_->setFont(ui::Font::named("Avenir-Medium", 13));
    popupView_->addSubview(signoutLbl_);

    alertPopup_ = std::make_shared<ui::View>();
    alertPopup_->layer().setCornerRadius(5);
    alertPopup_->layer().setShadowColor(ui::Color::black());
    alertPopup_->layer().setShadowOpacity(0.3);
    alertPopup_->setUserInteractionEnabled(false);
    alertPopup_->setAlpha(0);
    msgLbl_ = std::make_shared<ui::Label>();
    msgLbl_->setFont(ui::Font::named("Avenir-Book", 16));
    msgLbl_->setTextAlignment(ui::TextAlignment::Center);
    msgLbl_->setNumberOfLines(0);
    alertPopup_->addSubview(msgLbl_);
    popupView_->addSubview(alertPopup_);

    loaderView_ = std::make_shared<LoaderView>(ui::Rect { { 0, 0 }, frame.size });
    addSubview(loaderView_);
}

void GoogleDriveView::startSignIn()
{
    if (auto authorizer = loginCtrl_->authorizer()) {
        driveService_->setAuthorizer(authorizer);
        showView();
        emailLbl_->setText(loginCtrl_->signedInEmail());
        return;
    }
    loaderView_->showLoader();
    hideView();
    emailLbl_->setText("");
    std::weak_ptr<ui::View> weak = sharedView();
    loginCtrl_->signInSilently([weak](const base::Status& signedIn) {
        auto view = std::static_pointer_cast<GoogleDriveView>(weak.lock());
        if (!view || view->closing_)
            return;
        view->loaderView_->hideLoader();
        if (signedIn) {
            view->signInSuccess();
            return;
        }
        // Without an account nothing can be uploaded; the user is told instead of a spinner that
        // never stops, and Cancel leads back. Where no account can be signed in at all, the
        // panel says what is missing and where to set it.
        if (auto problem = LoginController::signInSetupProblem(); !problem.empty()) {
            view->showSetupProblem(problem);
            return;
        }
        view->showMessage(base::L("Not signed in to Google drive"));
    });
}

void GoogleDriveView::setColors()
{
    ExportCard { bgView_, popupView_, navView_, navLbl_, cancelBtn_ }.setColors();
    auto theme = AppThemeConfig::instance().getTheme();
    for (auto* label : { uploadDetailLbl_.get(), signoutLbl_.get(), msgLbl_.get() })
        label->setTextColor(theme->fg_color_set_.text_font_color_);
    emailLbl_->setTextColor(theme->fg_color_set_.theme_font_color_);
    alertPopup_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    uploadBtn_->setTintColor(theme->fg_color_set_.theme_font_color_);
    signoutBtn_->setTintColor(theme->fg_color_set_.theme_font_color_);
}

void GoogleDriveView::showView()
{
    uploadView_->setHidden(false);
    signoutBtn_->setHidden(false);
    signoutLbl_->setHidden(false);
}

void GoogleDriveView::hideView()
{
    uploadView_->setHidden(true);
    signoutBtn_->setHidden(true);
    signoutLbl_->setHidden(true);
}

bool GoogleDriveView::isUploadAreaShown() const
{
    return !uploadView_->isHidden();
}

std::string GoogleDriveView::emailText() const
{
    return emailLbl_->text();
}

std::string GoogleDriveView::messageText() const
{
    return msgLbl_->text();
}

void GoogleDriveView::signInSuccess()
{
    driveService_->setAuthorizer(loginCtrl_->authorizer());
    showView();
}

void GoogleDriveView::cancelButtonTapped()
{
    closeInAnimation();
}

std::string GoogleDriveView::getCurrentDate()
{
    return SpreadsheetUpload::fileDate();
}

void GoogleDriveView::uploadToGDriveTapped()
{
    if (uploading_ || closing_)
        return;
    uploading_ = true;
    loaderView_->showLoader();
    std::weak_ptr<ui::View> weak = sharedView();
    SpreadsheetUpload::upload(*driveService_, csvData_, [weak](const base::Status& uploaded) {
        auto self = std::static_pointer_cast<GoogleDriveView>(weak.lock());
        if (!self)
            return;
        self->uploading_ = false;
        self->loaderView_->hideLoader();
        self->showMessage(uploaded ? "Upload Successful" : "Upload Failed");
    });
}

void GoogleDriveView::showSetupProblem(const std::string& problem)
{
    base::log("Upload Spreadsheet: cloud sign-in is not set up");
    uploadDetailLbl_->setText(problem);
    setupProblemShown_ = true;
    setNeedsLayout();
}

std::string GoogleDriveView::detailText() const
{
    return uploadDetailLbl_->text();
}

void GoogleDriveView::showMessage(const std::string& message)
{
    SpreadsheetUpload::flashMessage(msgLbl_, alertPopup_, message);
}

void GoogleDriveView::signoutButtonTapped()
{
    std::weak_ptr<ui::View> weak = sharedView();
    ConfirmAlert::show({ .title = base::L("Signout"),
        .message = base::L("Do you want to sign out of device"),
        .goAhead = base::L("OK"),
        .confirmed = [weak] {
            auto view = std::static_pointer_cast<GoogleDriveView>(weak.lock());
            if (!view)
                return;
            view->loginCtrl_->signOut([weak](const base::Status&) {
                auto view = std::static_pointer_cast<GoogleDriveView>(weak.lock());
                if (!view)
                    return;
                view->driveService_->setAuthorizer(nullptr);
                view->closeInAnimation();
            });
        } });
}

void GoogleDriveView::layoutSubviews()
{
    loaderView_->setFrame(bounds());
    double width = ExportCard { bgView_, popupView_, navView_, navLbl_, cancelBtn_ }.layout(bounds(), kDriveCardHeight);
    double y = PopupLayout::kTitleBarHeight;
    // A setup problem takes the room of the upload area, which is hidden then.
    const double detailHeight
        = setupProblemShown_ ? kDriveDetailHeight + kEmailHeight + kDriveUploadHeight : kDriveDetailHeight;
    uploadDetailLbl_->setFrame({ { ExportCard::kTextInset, y }, { width - 2 * ExportCard::kTextInset, detailHeight } });
    y += kDriveDetailHeight;
    emailLbl_->setFrame({ { ExportCard::kTextInset, y }, { width - 2 * ExportCard::kTextInset, kEmailHeight } });
    y += kEmailHeight;
    uploadView_->setFrame({ { 0, y }, { width, kDriveUploadHeight } });
    uploadBtn_->setFrame({ { (width - kDriveUploadHeight) / 2, 0 }, { kDriveUploadHeight, kDriveUploadHeight } });
    double bottom = kDriveCardHeight - ExportCard::kTextInset - kDriveSignoutSize;
    signoutBtn_->setFrame({ { ExportCard::kTextInset, bottom }, { kDriveSignoutSize, kDriveSignoutSize } });
    signoutLbl_->setFrame(
        { { ExportCard::kTextInset + kDriveSignoutSize + 8, bottom }, { width / 2, kDriveSignoutSize } });
    alertPopup_->setFrame({ { (width - kMessageWidth) / 2, (kDriveCardHeight - kMessageHeight) / 2 },
        { kMessageWidth, kMessageHeight } });
    msgLbl_->setFrame({ { 10, 10 }, { kMessageWidth - 20, kMessageHeight - 20 } });
}

void GoogleDriveView::openInAnimation()
{
    ExportCard::slideIn(bgView_, popupView_, bounds().size.height, ExportCard::Dimming::None);
}

void GoogleDriveView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    ExportCard::slideOut(sharedView(), bgView_, popupView_, bounds().size.height);
}
