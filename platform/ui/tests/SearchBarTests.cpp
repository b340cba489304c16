#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"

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
