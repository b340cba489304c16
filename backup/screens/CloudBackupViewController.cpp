#include "backup/screens/CloudBackupViewController.h"

#include "platform/base/Localization.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegmentedControl.h"

#include "backup/screens/CloudBackupService.h"
#include "backup/screens/LoginController.h"
#include "backup/screens/detail/ScreenParts.h"
#include "interface/AppThemeConfig.h"
#include "interface/FailureText.h"
#include "interface/MessageAlert.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/SegmentedControlCommon.h"

namespace {

constexpr double kSegmentTop = 12;
constexpr double kSegmentHeight = 32;
constexpr double kPanesTop = kSegmentTop + kSegmentHeight + 8;
constexpr double kSignInInset = 30;

void showMessage(const std::string& message)
{
    MessageAlert::show("", message);
}

std::shared_ptr<CloudBackupViewController> lockScreen(const std::weak_ptr<ui::ViewController>& weak)
{
    return std::static_pointer_cast<CloudBackupViewController>(weak.lock());
}

} // namespace

void CloudBackupViewController::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto self = std::static_pointer_cast<CloudBackupViewController>(sharedController());
    std::weak_ptr<ui::ViewController> weak = self;
    auto title = std::make_shared<NavBarTitleLabel>();
    title->setText(base::L("Automatic Backup Service"));
    title->setNumberOfLines(2);
    navigationItem().setTitleView(title);
    backup::screens::detail::setBackButton(*this, "Back");
    backup::screens::detail::addBarBottomLine(*this);

    signOutBarBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    signOutBarBtn_->setFrame({ {}, { 60, 40 } });
    signOutBarBtn_->setAccessibilityIdentifier(kSignOutButtonId);
    signOutBarBtn_->setTitle(base::L("Signout"));
    signOutBarBtn_->titleLabel().setFont(ui::Font::named("Avenir-Book", 17));
    signOutBarBtn_->addAction(
        [weak](ui::Control&) {
            if (auto screen = lockScreen(weak))
                screen->signOutBtnTapped();
        },
        ui::ControlEvents::TouchUpInside);

    const auto size = view()->bounds().size;
    segmentCtrl_ = ui::SegmentedControl::withTitles({ base::L("Backup"), base::L("Restore") });
    segmentCtrl_->setFrame({ { 20, kSegmentTop }, { size.width - 40, kSegmentHeight } });
    segmentCtrl_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    segmentCtrl_->setSelectedSegmentIndex(0);
    segmentCtrl_->addAction(
        [weak](ui::Control&) {
            if (auto screen = lockScreen(weak))
                screen->backupRestoreSegmentTapped();
        },
        ui::ControlEvents::ValueChanged);
    view()->addSubview(segmentCtrl_);

    ui::Size page { size.width, size.height - kPanesTop };
    scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect { { 0, kPanesTop }, page });
    scrollView_->setPagingEnabled(true);
    scrollView_->setContentSize({ page.width * 2, page.height });
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    view()->addSubview(scrollView_);
    backupView_ = std::make_shared<BackupView>(ui::Rect { {}, page });
    backupView_->setBackupDelegate_(std::weak_ptr<BackupViewDelegate>(self));
    scrollView_->addSubview(backupView_);
    restoreView_ = std::make_shared<RestoreView>(ui::Rect { { page.width, 0 }, page });
    restoreView_->setRestoreDelegate_(std::weak_ptr<RestoreViewDelegate>(self));
    scrollView_->addSubview(restoreView_);

    // The sign-in panel.
    signInView_ = std::make_shared<ui::View>(ui::Rect { {}, size });
    signInView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    double inner = size.width - 2 * kSignInInset;
    signInTitleView_ = std::make_shared<ui::Label>(ui::Rect { { kSignInInset, 60 }, { inner, 30 } });
    signInTitleView_->setFont(ui::Font::named("Avenir-Heavy", 20));
    signInTitleView_->setTextAlignment(ui::TextAlignment::Center);
    signInTitleView_->setText(base::L("Back Up to Drive"));
    signInView_->addSubview(signInTitleView_);
    signInTextView_ = std::make_shared<ui::Label>(ui::Rect { { kSignInInset, 100 }, { inner, 90 } });
    signInTextView_->setFont(ui::Font::named("Avenir-Book", 15));
    signInTextView_->setNumberOfLines(0);
    signInTextView_->setTextAlignment(ui::TextAlignment::Center);
    signInTextView_->setText(base::L("Sign in with your Google account to keep backups of all your data on Drive, "
                                     "made for you every week or month, and to restore them on any device."));
    signInView_->addSubview(signInTextView_);
    signInBtnView_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    signInBtnView_->setFrame({ { (size.width - 240) / 2, 210 }, { 240, 46 } });
    signInBtnView_->setAccessibilityIdentifier(kSignInButtonId);
    signInBtnView_->setTitle(base::L("Sign in with Google"));
    signInBtnView_->titleLabel().setFont(ui::Font::named("Avenir-Medium", 17));
    signInBtnView_->layer().setCornerRadius(6);
    signInBtnView_->addAction(
        [weak](ui::Control&) {
            if (auto screen = lockScreen(weak))
                screen->signInToGoogleBtnTapped();
        },
        ui::ControlEvents::TouchUpInside);
    signInView_->addSubview(signInBtnView_);
    view()->addSubview(signInView_);

    loaderView_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Large);
    loaderView_->setFrame({ { (size.width - 37) / 2, (size.height - 37) / 2 }, { 37, 37 } });
    loaderView_->setHidesWhenStopped(true);
    view()->addSubview(loaderView_);

    cloudBackupService_ = std::make_shared<CloudBackupService>(weak);
    setThemes();

    auto& login = LoginController::instance();
    cloudBackupService_->driveService().setAuthorizer(login.authorizer());
    if (login.isGoogleSignedIn()) {
        showSignedIn();
        loadBackups();
    } else {
        showSignedOut();
    }
}

void CloudBackupViewController::viewWillAppear(bool)
{
    setThemes();
}

void CloudBackupViewController::setThemes()
{
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    if (auto* navigation = navigationController())
        navigation->navigationBar().setTintColor(theme->fg_color_set_.theme_font_color_);
    signOutBarBtn_->setTitleColor(theme->fg_color_set_.theme_font_color_);
    segmentCtrl_->setTintColor(theme->fg_color_set_.theme_font_color_);
    ensureiOS12Style(*segmentCtrl_);
    signInTitleView_->setTextColor(theme->fg_color_set_.text_font_color_);
    signInTextView_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    signInBtnView_->setBackgroundColor(theme->fg_color_set_.theme_font_color_);
    signInBtnView_->setTitleColor(theme->bg_color_set_.text_bg_color_);
    loaderView_->setColor(theme->fg_color_set_.theme_font_color_);
    backupView_->setColors();
    restoreView_->setColors();
}

bool CloudBackupViewController::isWorking() const
{
    return pendingWork_ > 0;
}

bool CloudBackupViewController::isShowingSignIn() const
{
    return !signInView_->isHidden();
}

void CloudBackupViewController::startLoader()
{
    ++pendingWork_;
    loaderView_->startAnimating();
    view()->bringSubviewToFront(loaderView_.get());
}

void CloudBackupViewController::stopLoader()
{
    if (pendingWork_ > 0)
        --pendingWork_;
    if (pendingWork_ == 0)
        loaderView_->stopAnimating();
}

void CloudBackupViewController::showSignedIn()
{
    scrollView_->setHidden(false);
    segmentCtrl_->setHidden(false);
    signInView_->setHidden(true);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(signOutBarBtn_));
}

void CloudBackupViewController::showSignedOut()
{
    scrollView_->setHidden(true);
    segmentCtrl_->setHidden(true);
    signInView_->setHidden(false);
    navigationItem().setRightBarButtonItem(nullptr);
}

void CloudBackupViewController::loadBackups()
{
    startLoader();
    std::weak_ptr<ui::ViewController> weak = sharedController();
    cloudBackupService_->checkIfFolderExistWithCompletion([weak](const base::Status& found) {
        auto self = lockScreen(weak);
        if (!self)
            return;
        if (!found) {
            self->stopLoader();
            return;
        }
        self->cloudBackupService_->getFileListWithCompletion([weak](const base::Status&) {
            if (auto screen = lockScreen(weak)) {
                screen->stopLoader();
                screen->refreshAfterListing();
            }
        });
    });
}

void CloudBackupViewController::refreshAfterListing()
{
    showSignedIn();
    backupView_->setLastBackupDate();
    restoreView_->updateRestoreList(cloudBackupService_->fileArray());
}

void CloudBackupViewController::backButtonTapped()
{
    if (auto* navigation = navigationController(); navigation && navigation->viewControllers().size() > 1)
        (void)navigation->popViewControllerAnimated(true);
}

void CloudBackupViewController::backupRestoreSegmentTapped()
{
    double x = segmentCtrl_->selectedSegmentIndex() * scrollView_->bounds().size.width;
    scrollView_->setContentOffset({ x, 0 }, true);
}

void CloudBackupViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    double x = scrollView.contentOffset().x;
    if (x <= 0)
        segmentCtrl_->setSelectedSegmentIndex(0);
    else if (x >= scrollView.bounds().size.width)
        segmentCtrl_->setSelectedSegmentIndex(1);
}

void CloudBackupViewController::signInToGoogleBtnTapped()
{
    startLoader();
    std::weak_ptr<ui::ViewController> weak = sharedController();
    LoginController::instance().signInWithCompletion([weak](const base::Status&) {
        auto self = lockScreen(weak);
        if (!self)
            return;
        self->stopLoader();
        auto& login = LoginController::instance();
        if (!login.isGoogleSignedIn()) {
            self->showSignedOut();
            return;
        }
        self->cloudBackupService_->driveService().setAuthorizer(login.authorizer());
        self->showSignedIn();
        self->loadBackups();
    });
}

void CloudBackupViewController::signOutBtnTapped()
{
    std::weak_ptr<ui::ViewController> weak = sharedController();
    LoginController::instance().signOutWithCompletion([weak](const base::Status& signedOut) {
        auto self = lockScreen(weak);
        if (!self || !signedOut)
            return;
        self->cloudBackupService_->driveService().setAuthorizer(nullptr);
        self->showSignedOut();
    });
}

void CloudBackupViewController::didBackupButtonTapped()
{
    startLoader();
    std::weak_ptr<ui::ViewController> weak = sharedController();
    cloudBackupService_->uploadFileToCloud([weak](const base::Status& uploaded) {
        auto self = lockScreen(weak);
        if (!self)
            return;
        if (!uploaded) {
            self->stopLoader();
            self->backupView_->setLastBackupDate();
            showMessage(FailureText::of(FailureText::Operation::CloudBackup, uploaded));
            return;
        }
        self->backupView_->fillProgress();
        self->cloudBackupService_->getFileListWithCompletion([weak](const base::Status&) {
            if (auto screen = lockScreen(weak)) {
                screen->stopLoader();
                screen->refreshAfterListing();
            }
        });
    });
}

void CloudBackupViewController::didRestoreBtnTapped(const std::string& identifier)
{
    startLoader();
    std::weak_ptr<ui::ViewController> weak = sharedController();
    cloudBackupService_->downloadAndRestoreFile(identifier, [weak](const base::Status& downloaded) {
        if (auto self = lockScreen(weak))
            self->stopLoader();
        if (!downloaded)
            showMessage(FailureText::of(FailureText::Operation::CloudDownload, downloaded));
    });
}
