#include "backup/screens/GDriveViewController.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/services/DriveClient.h"
#include "platform/services/SignInClient.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include "backup/screens/SpreadsheetUpload.h"
#include "backup/screens/detail/ScreenParts.h"
#include "interface/AppThemeConfig.h"
#include "interface/ConfirmAlert.h"
#include "interface/HexColor.h"
#include "interface/LoaderView.h"
#include "interface/VlxButton.h"

namespace {

constexpr double kUploadWidth = 250;
constexpr double kUploadHeight = 150;
constexpr double kCaptionWidth = 280;
constexpr double kSignoutSize = 35;
constexpr double kMessageCardWidth = 200;
constexpr double kMessageCardHeight = 80;

} // namespace

GDriveViewController::GDriveViewController(std::string csvData)
    : csvData_(std::move(csvData))
{
    setTitle(base::L("Upload Spreadsheet"));
}

void GDriveViewController::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
    driveService_ = std::make_shared<services::DriveClient>();
    backup::screens::detail::setBackButton(*this, base::L("Back"));
}

void GDriveViewController::viewDidAppear(bool)
{
    if (auto user = services::SignInClient::shared().currentUser()) {
        driveService_->setAuthorizer(user->authorizer);
        loadData();
        return;
    }
    signIn();
}

void GDriveViewController::signIn()
{
    if (signingIn_)
        return;
    signingIn_ = true;
    std::weak_ptr<ui::ViewController> weak = sharedController();
    services::SignInClient::shared().signIn("", [weak](services::SignInOutcome outcome) {
        auto screen = std::static_pointer_cast<GDriveViewController>(weak.lock());
        if (!screen)
            return;
        screen->signingIn_ = false;
        // Only that it worked is noted: the profile's name and address stay out of the log.
        base::trace(outcome.user ? "Drive sign-in done" : "Drive sign-in not done");
        if (outcome.user)
            screen->signedIn();
    });
}

void GDriveViewController::signedIn()
{
    if (auto user = services::SignInClient::shared().currentUser()) {
        driveService_->setAuthorizer(user->authorizer);
        loadData();
    }
}

void GDriveViewController::loadData()
{
    if (uploadButton_)
        return; // built once; a later appearance reuses it
    // The screen is as wide as the pane it is shown in.
    double width = view()->bounds().size.width;
    double height = view()->bounds().size.height;
    auto theme = AppThemeConfig::instance().getTheme();

    auto upload = std::make_shared<VlxButton>(
        ui::Rect { { (width - kUploadWidth) / 2, 100 }, { kUploadWidth, kUploadHeight } });
    auto arrow = ui::Image::named("uploadArrow.png");
    arrow = arrow ? arrow->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
    upload->setImage(arrow);
    upload->setImage(arrow, ui::ControlState::Highlighted);
    upload->setTintColor(theme->fg_color_set_.theme_font_color_);
    upload->setAccessibilityIdentifier("GDriveViewController.upload");
    upload->addAction([this](ui::Control&) { uploadToGoogleDrive(); }, ui::ControlEvents::TouchUpInside);
    view()->addSubview(upload);
    uploadButton_ = upload;

    auto caption
        = std::make_shared<ui::Label>(ui::Rect { { (width - kCaptionWidth) / 2, 280 }, { kCaptionWidth, 40 } });
    caption->setText(base::L("Upload selected preference to Google Drive in csv format"));
    caption->setTextColor(theme->fg_color_set_.text_font_color_);
    caption->setFont(ui::Font::named("Avenir-Book", 16));
    caption->setNumberOfLines(0);
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setUserInteractionEnabled(false);
    view()->addSubview(caption);

    auto signout = std::make_shared<VlxButton>(ui::Rect { { 15, height - 50 }, { kSignoutSize, kSignoutSize } });
    auto image = ui::Image::named("signout.png");
    signout->setImage(image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    signout->setTintColor(theme->fg_color_set_.theme_font_color_);
    signout->setAutoresizingMask(ui::AutoresizingMask::FlexibleTopMargin);
    signout->setAccessibilityIdentifier("GDriveViewController.signout");
    signout->addAction([this](ui::Control&) { signoutButtonClicked(); }, ui::ControlEvents::TouchUpInside);
    view()->addSubview(signout);

    loaderView_ = std::make_shared<LoaderView>(LoaderView::centredFrame({ width, height }));
    loaderView_->setUserInteractionEnabled(false);
    view()->addSubview(loaderView_);

    // The message card: light grey, a soft shadow, hidden until there is something to say.
    popupView_
        = std::make_shared<ui::View>(ui::Rect { { (width - kMessageCardWidth) / 2, (height - kMessageCardHeight) / 2 },
            { kMessageCardWidth, kMessageCardHeight } });
    popupView_->setBackgroundColor(hexColor("F7F7F7"));
    popupView_->layer().setShadowColor(ui::Color::black());
    popupView_->layer().setShadowOpacity(0.3);
    popupView_->layer().setCornerRadius(5);
    popupView_->layer().setBorderWidth(0.33);
    popupView_->layer().setBorderColor(hexColor("CCCCCC"));
    popupView_->setUserInteractionEnabled(false);
    popupView_->setAlpha(0);
    msgLbl_ = std::make_shared<ui::Label>(ui::Rect { { 10, 10 }, { kMessageCardWidth - 20, kMessageCardHeight - 20 } });
    msgLbl_->setFont(ui::Font::named("Avenir-Book", 16));
    msgLbl_->setTextAlignment(ui::TextAlignment::Center);
    msgLbl_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    popupView_->addSubview(msgLbl_);
    view()->addSubview(popupView_);
}

std::string GDriveViewController::getCurrentDate()
{
    return SpreadsheetUpload::fileDate();
}

std::string GDriveViewController::messageText() const
{
    return msgLbl_ ? msgLbl_->text() : std::string();
}

void GDriveViewController::uploadToGoogleDrive()
{
    if (uploading_)
        return;
    uploading_ = true;
    loaderView_->showLoader();
    std::weak_ptr<ui::ViewController> weak = sharedController();
    SpreadsheetUpload::upload(*driveService_, csvData_, [weak](const base::Status& uploaded) {
        auto self = std::static_pointer_cast<GDriveViewController>(weak.lock());
        if (!self)
            return;
        self->uploading_ = false;
        self->loaderView_->hideLoader();
        self->showMessage(uploaded ? "Upload Successful" : "Upload Failed");
    });
}

void GDriveViewController::showMessage(const std::string& message)
{
    SpreadsheetUpload::flashMessage(msgLbl_, popupView_, message);
}

void GDriveViewController::signoutButtonClicked()
{
    std::weak_ptr<ui::ViewController> weak = sharedController();
    ConfirmAlert::present(*this,
        { .title = base::L("Signout"),
            .message = base::L("Do you want to sign out of device"),
            .goAhead = base::L("OK"),
            .confirmed = [weak] {
                auto screen = std::static_pointer_cast<GDriveViewController>(weak.lock());
                if (!screen)
                    return;
                services::SignInClient::shared().signOut([weak](base::Status) {
                    auto screen = std::static_pointer_cast<GDriveViewController>(weak.lock());
                    if (!screen)
                        return;
                    screen->driveService_->setAuthorizer(nullptr);
                    if (auto* navigation = screen->navigationController())
                        (void)navigation->popToRootViewController(true);
                });
            } });
}

void GDriveViewController::backButtonTapped()
{
    auto* navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1)
        (void)navigation->popViewControllerAnimated(true);
}
