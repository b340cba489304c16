#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {

class Button;
class Label;
class WebView;

// Told how a page load goes. Held weakly; every operation is optional.
class WebViewNavigationDelegate {
public:
    virtual ~WebViewNavigationDelegate() = default;
    virtual void webViewDidStartProvisionalNavigation(WebView& view) { (void)view; }
    virtual void webViewDidFinishNavigation(WebView& view) { (void)view; }
    virtual void webViewDidFailNavigation(WebView& view, const std::string& error) { (void)view, (void)error; }
};

// Stands in for an embedded browser: pages are not rendered here. It shows the address it was
// asked to load and a button that hands the address to the desktop browser. A load reports its
// start at once and, on the next turn of the main queue, that it finished (an http or https
// address, which the stand-in shows and can hand over) or failed (any other address); a load
// replaced by a newer one before that turn reports nothing more. Handing the address over is a
// navigation of its own: it reports finishing when the browser took it, and failing when the
// hand-over failed or no browser opener is set. Main thread only.
class WebView : public View {
public:
    using Opener = std::function<bool(const std::string& url)>;

    // How addresses reach the desktop browser; the app sets this at start-up.
    static void setExternalOpener(Opener opener);

    explicit WebView(const Rect& frame = {});

    void loadRequest(std::string url);
    const std::string& url() const { return url_; }
    bool isLoading() const { return loading_; }
    // Hands the address to the browser (what the button does).
    void openInBrowser();

    void setNavigationDelegate(std::weak_ptr<WebViewNavigationDelegate> delegate) { delegate_ = std::move(delegate); }

protected:
    void layoutSubviews() override;

private:
    void finishLoad(unsigned long long load);

    std::string url_;
    bool loading_ = false;
    unsigned long long loadCount_ = 0; // which load a queued completion belongs to
    std::weak_ptr<WebViewNavigationDelegate> delegate_;
    std::shared_ptr<Label> addressLabel_;
    std::shared_ptr<Button> openButton_;
};

} // namespace ui
