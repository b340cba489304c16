// The application's life cycle: window events become the delegate's calls in a desktop
// session's order; launch URLs and quick actions follow finish-launching unless it declines.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/Application.h"

#include "UiTestSupport.h"

namespace ui {
namespace {

    const bool kApplicationReset = base::testing::addPerTestSetUp([] { Application::sharedApplication().reset(); });

    class RecordingDelegate : public ApplicationDelegate {
    public:
        bool applicationDidFinishLaunchingWithOptions(Application&, const LaunchOptions&) override
        {
            calls.push_back("launch");
            return finishLaunchingAnswer;
        }
        void applicationWillResignActive(Application&) override { calls.push_back("resign"); }
        void applicationDidEnterBackground(Application&) override { calls.push_back("background"); }
        void applicationWillEnterForeground(Application&) override { calls.push_back("foreground"); }
        void applicationDidBecomeActive(Application&) override { calls.push_back("active"); }
        void applicationWillTerminate(Application&) override { calls.push_back("terminate"); }
        bool applicationOpenURL(Application&, const std::string& url) override
        {
            calls.push_back("open " + url);
            return true;
        }
        void applicationPerformActionForShortcutItem(
            Application&, const ShortcutItem& item, std::function<void(bool)> completion) override
        {
            calls.push_back("shortcut " + item.type);
            completion(true);
        }

        std::vector<std::string> calls;
        bool finishLaunchingAnswer = true;
    };

    struct SessionCase {
        const char* name;
        std::vector<void (Application::*)()> events; // after a cold launch
        const char* calls;
    };

    TEST(Application, WindowEventsBecomeLifeCycleCallsInOrder)
    {
        const SessionCase cases[] = {
            { "cold launch", {}, "launch active" },
            { "focus away and back", { &Application::windowDidLoseFocus, &Application::windowDidGainFocus },
                "launch active resign active" },
            { "minimise and restore",
                { &Application::windowDidMinimize, &Application::windowDidRestore, &Application::windowDidGainFocus },
                "launch active resign background foreground active" },
            // Some window managers give focus to a restored window before saying it was restored.
            { "focus before restore",
                { &Application::windowDidMinimize, &Application::windowDidGainFocus, &Application::windowDidRestore },
                "launch active resign background foreground active" },
            { "minimise without focus", { &Application::windowDidLoseFocus, &Application::windowDidMinimize },
                "launch active resign background" },
            { "repeated events do nothing",
                { &Application::windowDidGainFocus, &Application::windowDidLoseFocus, &Application::windowDidLoseFocus,
                    &Application::windowDidRestore },
                "launch active resign" },
            { "close while active", { &Application::terminate, &Application::terminate },
                "launch active resign background terminate" },
            { "close while minimised", { &Application::windowDidMinimize, &Application::terminate },
                "launch active resign background terminate" },
        };
        for (const auto& c : cases) {
            auto& application = Application::sharedApplication();
            application.reset();
            auto delegate = std::make_shared<RecordingDelegate>();
            application.setDelegate(delegate);
            application.finishLaunching({});
            for (auto event : c.events)
                (application.*event)();
            EXPECT_EQ(testing::join(delegate->calls), c.calls) << c.name;
        }
    }

    TEST(Application, LaunchOptionsAndHandOversReachTheDelegate)
    {
        auto& application = Application::sharedApplication();
        auto delegate = std::make_shared<RecordingDelegate>();
        application.setDelegate(delegate);
        EXPECT_FALSE(application.openURL("tallibo://")) << "nothing is delivered before the launch";
        application.performShortcutItem({ "searchType", "Search", "", "" });
        EXPECT_TRUE(delegate->calls.empty());

        application.finishLaunching({ std::nullopt, std::string("file:///home/Inbox/a.tbk"), std::nullopt });
        EXPECT_EQ(testing::join(delegate->calls), "launch open file:///home/Inbox/a.tbk active");
        delegate->calls.clear();

        bool handled = false;
        EXPECT_TRUE(application.openURL("tallibo://"));
        application.performShortcutItem({ "reportType", "Reports", "", "" }, [&](bool result) { handled = result; });
        EXPECT_EQ(testing::join(delegate->calls), "open tallibo:// shortcut reportType");
        EXPECT_TRUE(handled);

        // A launch that declines (it handles its quick action itself) gets no second delivery.
        application.reset();
        delegate = std::make_shared<RecordingDelegate>();
        delegate->finishLaunchingAnswer = false;
        application.setDelegate(delegate);
        application.finishLaunching(
            { ShortcutItem { "expenseType", "New Expense", "", "" }, std::nullopt, std::nullopt });
        EXPECT_EQ(testing::join(delegate->calls), "launch active");
        EXPECT_EQ(application.applicationState(), ApplicationState::Active);
    }

    TEST(Application, ExternalUrlsNeedAnOpener)
    {
        auto& application = Application::sharedApplication();
        EXPECT_FALSE(application.openExternalURL("https://example.org").isOk());
        std::vector<std::string> opened;
        application.setUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return base::Status::ok();
        });
        EXPECT_TRUE(application.openExternalURL("https://example.org").isOk());
        EXPECT_EQ(testing::join(opened), "https://example.org");
    }

} // namespace
} // namespace ui
