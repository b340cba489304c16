#include "settings/screens/TryAppsViewCtrl.h"

#include <cmath>

#include "platform/base/Localization.h"
#include "platform/ui/ActivityIndicatorView.h"

#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/MessageAlert.h"
#include "settings/screens/SettingsScreenStyle.h"

namespace {

constexpr double kIndicatorSize = 40;

} // namespace

TryAppsViewCtrl::TryAppsViewCtrl(std::string page)
    : page_(std::move(page))
{
    setTitle(base::L("Try other apps"));
}

TryAppsViewCtrl::~TryAppsViewCtrl()
{
    if (webView_)
        webView_->setNavigationDelegate({});
}

void TryAppsViewCtrl::viewDidLoad()
{
    view()->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
    double width = AppCentral::instance().appScreenWidth();
    double height = view()->bounds().size.height;
    webView_ = std::make_shared<ui::WebView>(ui::Rect { { 0, 0 }, { width, std::floor(height) } });
    webView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    webView_->setNavigationDelegate(
        std::weak_ptr<ui::WebViewNavigationDelegate>(std::static_pointer_cast<TryAppsViewCtrl>(sharedController())));
    webView_->setHidden(true);

    loadingView_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    loadingView_->setFrame(
        { { std::floor((width - 20) * 0.5), std::floor(height * 0.5 - 20) }, { kIndicatorSize, kIndicatorSize } });
    loadingView_->setBackgroundColor(ui::Color::gray());
    loadingView_->layer().setCornerRadius(5);

    view()->addSubview(webView_);
    view()->addSubview(loadingView_);
    loadingView_->startAnimating();
    std::weak_ptr<TryAppsViewCtrl> weak = std::static_pointer_cast<TryAppsViewCtrl>(sharedController());
    SettingsScreenStyle::addBackButton(*this, 5, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
    webView_->loadRequest(page_);
}

void TryAppsViewCtrl::backButtonTapped()
{
    SettingsScreenStyle::popScreen(*this);
}

void TryAppsViewCtrl::webViewDidStartProvisionalNavigation(ui::WebView&) { }

void TryAppsViewCtrl::webViewDidFinishNavigation(ui::WebView& view)
{
    view.setContentMode(ui::ContentMode::ScaleAspectFit);
    view.setHidden(false);
    loadingView_->stopAnimating();
}

void TryAppsViewCtrl::webViewDidFailNavigation(ui::WebView&, const std::string&)
{
    // The indicator would otherwise spin for ever; the user learns that the page is not there.
    if (!loadingView_->isAnimating())
        return;
    loadingView_->stopAnimating();
    MessageAlert::show("", base::L("The page of other apps could not be loaded."));
}
