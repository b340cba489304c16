#include <gtest/gtest.h>

#include "platform/base/Dispatch.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"

#include "UiTestSupport.h"

namespace searchbartests {

using namespace ui;
using namespace ui::testing;

namespace {

    const bool kKeyboardReset = base::testing::addPerTestSetUp([] { Keyboard::reset(); });

    class Recorder : public SearchBarDelegate, public SearchResultsUpdating, public WebViewNavigationDelegate {
    public:
        std::vector<std::string> log;
        void searchBarTextDidBeginEditing(SearchBar&) override { log.push_back("begin"); }
        void searchBarTextDidEndEditing(SearchBar&) override { log.push_back("end"); }
        void searchBarTextDidChange(SearchBar&, const std::string& text) override { log.push_back("text:" + text); }
        void searchBarSearchButtonClicked(SearchBar&) override { log.push_back("search"); }
        void searchBarCancelButtonClicked(SearchBar&) override { log.push_back("cancel"); }
        void searchBarSelectedScopeButtonIndexDidChange(SearchBar&, int index) override
        {
            log.push_back("scope:" + std::to_string(index));
        }
        void updateSearchResultsForSearchController(SearchController& controller) override
        {
            log.push_back(std::string("update:") + (controller.isActive() ? "active" : "inactive") + ":"
                + controller.searchBar().text());
        }
        void webViewDidStartProvisionalNavigation(WebView& view) override { log.push_back("start:" + view.url()); }
        void webViewDidFinishNavigation(WebView&) override { log.push_back("finish"); }
        void webViewDidFailNavigation(WebView&, const std::string&) override { log.push_back("fail"); }
    };

} // namespace

TEST(SearchBar, ReportsEditingButtonsAndScopeThroughDelegateAndController)
{
    auto window = showWindow();
    auto controller = SearchController::make();
    auto recorder = std::make_shared<Recorder>();
    SearchBar& bar = controller->searchBar();
    bar.setDelegate(recorder);
    controller->setSearchResultsUpdater(recorder);
    bar.setScopeButtonTitles({ "All", "Category", "Comments" });
    bar.setShowsScopeBar(true);
    bar.setShowsCancelButton(true);
    bar.setFrame(Rect({ 0, 0 }, bar.sizeThatFits({ 320, 0 })));
    EXPECT_EQ(bar.bounds().height(), 100);
    window->addSubview(controller->sharedSearchBar());
    bar.layoutIfNeeded();

    ASSERT_TRUE(bar.searchTextField().becomeFirstResponder());
    bar.searchTextField().insertText("fo");
    bar.searchTextField().deleteBackward();
    bar.searchTextField().keyDown({ Key::Return });
    EXPECT_TRUE(bar.searchTextField().isEditing()) << "the search button keeps editing";
    tapAt(bar.scopeBar().convertPoint(bar.scopeBar().segmentRect(1).center(), nullptr));
    tapAt(bar.cancelButton().convertPoint(bar.cancelButton().bounds().center(), nullptr));

    EXPECT_EQ(join(recorder->log),
        "begin update:active: text:fo update:active:fo text:f update:active:f search scope:1 update:active:f "
        "cancel end update:inactive:");
    EXPECT_FALSE(controller->isActive());
    EXPECT_EQ(bar.text(), "");
}

TEST(WebView, FinishesOnlyWhenHandedToTheBrowser)
{
    auto recorder = std::make_shared<Recorder>();
    auto web = std::make_shared<WebView>(Rect(0, 0, 320, 480));
    web->setNavigationDelegate(recorder);
    std::vector<std::string> opened;

    WebView::setExternalOpener({});
    web->loadRequest("https://example.org/apps");
    EXPECT_TRUE(web->isLoading());
    web->openInBrowser();
    WebView::setExternalOpener([&](const std::string& url) {
        opened.push_back(url);
        return url.starts_with("https:");
    });
    web->openInBrowser();
    web->loadRequest("mailto:broken");
    web->openInBrowser();
    WebView::setExternalOpener({});

    EXPECT_EQ(join(recorder->log), "start:https://example.org/apps fail finish start:mailto:broken fail");
    EXPECT_EQ(join(opened), "https://example.org/apps mailto:broken");
    EXPECT_FALSE(web->isLoading());
}

// A load ends by itself on the next turn of the main queue, so that a screen waiting for it stops
// its spinner; the hand-over to the browser stays a navigation of its own.
TEST(WebView, LoadsFinishOrFailByThemselves)
{
    struct Case {
        const char* url;
        const char* log;
    };
    const Case cases[] = {
        { "https://example.org/apps", "start:https://example.org/apps finish" },
        { "http://example.org", "start:http://example.org finish" },
        { "mailto:someone", "start:mailto:someone fail" },
        { "", "start: fail" },
    };
    for (const auto& c : cases) {
        auto recorder = std::make_shared<Recorder>();
        auto web = std::make_shared<WebView>(Rect(0, 0, 320, 480));
        web->setNavigationDelegate(recorder);
        web->loadRequest(c.url);
        EXPECT_TRUE(web->isLoading()) << c.url;
        base::Dispatch::main().runPending();
        EXPECT_EQ(join(recorder->log), c.log) << c.url;
        EXPECT_FALSE(web->isLoading()) << c.url;
    }

    // A load replaced before its turn reports nothing; a view gone before it reports nothing.
    auto recorder = std::make_shared<Recorder>();
    auto web = std::make_shared<WebView>(Rect(0, 0, 320, 480));
    web->setNavigationDelegate(recorder);
    web->loadRequest("https://example.org/old");
    web->loadRequest("https://example.org/new");
    auto gone = std::make_shared<WebView>(Rect(0, 0, 320, 480));
    gone->setNavigationDelegate(recorder);
    gone->loadRequest("https://example.org/gone");
    gone.reset();
    base::Dispatch::main().runPending();
    EXPECT_EQ(join(recorder->log),
        "start:https://example.org/old start:https://example.org/new start:https://example.org/gone finish");
    EXPECT_EQ(web->url(), "https://example.org/new");
}

} // namespace searchbartests
