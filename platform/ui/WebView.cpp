#include "platform/ui/WebView.h"

#include "platform/base/Dispatch.h"
#include "platform/base/NoDestructor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace ui {
namespace {

    WebView::Opener& opener()
    {
        static base::NoDestructor<WebView::Opener> shared;
        return *shared;
    }

    constexpr double kContentMargin = 20;
    constexpr double kOpenButtonHeight = 44;

} // namespace

void WebView::setExternalOpener(Opener newOpener)
{
    opener() = std::move(newOpener);
}

WebView::WebView(const Rect& frame)
    : View(frame)
    , addressLabel_(std::make_shared<Label>())
    , openButton_(Button::buttonWithType(ButtonType::System))
{
    setBackgroundColor(Color::white());
    addressLabel_->setNumberOfLines(0);
    addressLabel_->setTextAlignment(TextAlignment::Center);
    addressLabel_->setTextColor(Color::darkGray());
    addressLabel_->setLineBreakMode(LineBreakMode::CharWrapping);
    openButton_->setTitle("Open in Browser");
    openButton_->setEnabled(false);
    openButton_->addAction([this](Control&) { openInBrowser(); }, ControlEvents::TouchUpInside);
    addSubview(addressLabel_);
    addSubview(openButton_);
}

void WebView::loadRequest(std::string url)
{
    auto self = sharedView();
    url_ = std::move(url);
    loading_ = true;
    addressLabel_->setText(url_);
    openButton_->setEnabled(!url_.empty());
    setNeedsLayout();
    unsigned long long load = ++loadCount_;
    std::weak_ptr<View> weak = self;
    base::Dispatch::main().async([weak, load] {
        if (auto view = std::static_pointer_cast<WebView>(weak.lock()))
            view->finishLoad(load);
    });
    if (auto delegate = delegate_.lock())
        delegate->webViewDidStartProvisionalNavigation(*this);
}

void WebView::finishLoad(unsigned long long load)
{
    if (load != loadCount_ || !loading_)
        return;
    auto self = sharedView();
    loading_ = false;
    bool shown = url_.starts_with("https://") || url_.starts_with("http://");
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    if (shown)
        delegate->webViewDidFinishNavigation(*this);
    else
        delegate->webViewDidFailNavigation(*this, "The address cannot be shown.");
}

void WebView::openInBrowser()
{
    if (url_.empty())
        return;
    auto self = sharedView();
    const Opener& open = opener();
    bool handedOver = open && open(url_);
    loading_ = false;
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    if (handedOver)
        delegate->webViewDidFinishNavigation(*this);
    else
        delegate->webViewDidFailNavigation(*this, open ? "The browser could not be opened." : "No browser is set up.");
}

void WebView::layoutSubviews()
{
    Rect b = bounds().insetBy(kContentMargin, kContentMargin);
    Size text = addressLabel_->sizeThatFits({ b.width(), 0 });
    double top = b.midY() - (text.height + kContentMargin + kOpenButtonHeight) / 2;
    addressLabel_->setFrame(Rect(b.x(), top, b.width(), text.height));
    openButton_->setFrame(Rect(b.x(), top + text.height + kContentMargin, b.width(), kOpenButtonHeight));
}

} // namespace ui
