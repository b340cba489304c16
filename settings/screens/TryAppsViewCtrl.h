#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

namespace ui {
class ActivityIndicatorView;
}

// The other-apps screen: the maker's page of its other apps in a web view, hidden behind a
// spinning indicator until the page has loaded. When the page cannot be loaded the indicator stops
// and the screen says so. Main thread; made with std::make_shared and pushed.
class TryAppsViewCtrl : public ui::ViewController, public ui::WebViewNavigationDelegate {
public:
    // The maker's page of its other apps.
    static constexpr const char* kOtherAppsPage = "https://tallibo.app/apps";

    explicit TryAppsViewCtrl(std::string page = kOtherAppsPage);
    ~TryAppsViewCtrl() override;

    void viewDidLoad() override;
    void backButtonTapped();

    void webViewDidStartProvisionalNavigation(ui::WebView& view) override;
    void webViewDidFinishNavigation(ui::WebView& view) override;
    void webViewDidFailNavigation(ui::WebView& view, const std::string& error) override;

    ui::WebView* webView() const { return webView_.get(); }
    ui::ActivityIndicatorView* loadingView() const { return loadingView_.get(); }

private:
    const std::string page_;
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::ActivityIndicatorView> loadingView_;
};
