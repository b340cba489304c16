// Single-instance hand-over: a second start's request (an opened backup file, a tallibo:// link,
// a quick action) reaches the running instance's application delegate; arguments are read into
// requests.
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/Dispatch.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/host/AppRunner.h"
#include "platform/host/LaunchRequest.h"
#include "platform/host/SingleInstance.h"
#include "platform/host/Window.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"

namespace host {
namespace {

    const bool kReset = base::testing::addPerTestSetUp([] { ui::Application::sharedApplication().reset(); });

    class OpenRecorder : public ui::ApplicationDelegate {
    public:
        bool applicationOpenURL(ui::Application&, const std::string& url) override
        {
            urls.push_back(url);
            if (onOpen)
                onOpen();
            return true;
        }
        void applicationPerformActionForShortcutItem(
            ui::Application&, const ui::ShortcutItem& item, std::function<void(bool)> completion) override
        {
            shortcuts.push_back(item.type);
            if (onOpen)
                onOpen();
            completion(true);
        }
        std::vector<std::string> urls;
        std::vector<std::string> shortcuts;
        std::function<void()> onOpen; // called with each link or quick action
    };

    // Runs the main queue until `done` holds or a few seconds pass (the listener answers from its thread).
    template <typename Condition> bool waitFor(Condition done)
    {
        for (int turn = 0; turn < 500 && !done(); ++turn) {
            ui::RunLoop::main().runOnce();
            usleep(10000);
        }
        return done();
    }

    LaunchRequest parse(std::vector<const char*> arguments)
    {
        arguments.insert(arguments.begin(), "tallibo");
        return LaunchRequest::fromArguments(int(arguments.size()), arguments.data());
    }

    TEST(LaunchRequest, ArgumentsBecomeRequests)
    {
        using Kind = LaunchRequest::Kind;
        std::string cwd = std::filesystem::current_path().string();
        struct Case {
            std::vector<const char*> arguments;
            LaunchRequest expected;
        } cases[] = {
            { {}, {} },
            { { "--device", "iPad" }, {} },
            { { "--open", "/tmp/a b.tbk" }, { Kind::OpenFile, "/tmp/a b.tbk" } },
            { { "--open", "backup.tbk" }, { Kind::OpenFile, cwd + "/backup.tbk" } },
            { { "file:///tmp/a%20b.tbk" }, { Kind::OpenFile, "/tmp/a b.tbk" } },
            { { "/tmp/x.tbk" }, { Kind::OpenFile, "/tmp/x.tbk" } },
            { { "--device", "iPad", "tallibo://today" }, { Kind::OpenURL, "tallibo://today" } },
            { { "--shortcut", "searchType" }, { Kind::Shortcut, "searchType" } },
            { { "http://example.org" }, {} },
        };
        for (const auto& c : cases) {
            auto request = parse(c.arguments);
            EXPECT_EQ(request, c.expected) << (c.arguments.empty() ? "(none)" : c.arguments.back());
            EXPECT_EQ(LaunchRequest::decode(request.encode()), request) << "round trip";
        }
        for (const char* broken : { "", "{", "{\"kind\":\"format\",\"value\":\"x\"}", "{\"kind\":\"url\"}" })
            EXPECT_FALSE(LaunchRequest::decode(broken).has_value()) << broken;
    }

    TEST(SingleInstance, SecondStartHandsFileLinkAndShortcutToTheRunningInstance)
    {
        auto& application = ui::Application::sharedApplication();
        auto delegate = std::make_shared<OpenRecorder>();
        application.setDelegate(delegate);
        application.finishLaunching({});

        auto socketPath = base::testing::testHome() / "tallibo.socket";
        std::unique_ptr<SingleInstance> running;
        SingleInstance::Role role;
        ASSERT_TRUE(SingleInstance::start(
            socketPath, {}, [](const LaunchRequest& r) { r.deliver(); }, running, role));
        ASSERT_EQ(role, SingleInstance::Role::Primary);
        struct stat info { };
        ASSERT_EQ(::stat(socketPath.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the owner may connect";

        auto backup = base::testing::testHome() / "Downloads" / "May backup.tbk";
        std::filesystem::create_directories(backup.parent_path());
        std::ofstream(backup) << "archive";

        for (const auto& request : { LaunchRequest { LaunchRequest::Kind::OpenFile, backup.string() },
                 LaunchRequest { LaunchRequest::Kind::OpenURL, "tallibo://" },
                 LaunchRequest { LaunchRequest::Kind::Shortcut, "reportType" } }) {
            std::unique_ptr<SingleInstance> second;
            SingleInstance::Role secondRole;
            ASSERT_TRUE(SingleInstance::start(socketPath, request, {}, second, secondRole));
            EXPECT_EQ(secondRole, SingleInstance::Role::HandedOver);
            EXPECT_FALSE(second);
        }
        ASSERT_TRUE(waitFor([&] { return delegate->urls.size() == 2 && delegate->shortcuts.size() == 1; }));

        auto copy = base::Paths::inbox() / "May backup.tbk";
        EXPECT_EQ(delegate->urls[0], fileURL(copy));
        EXPECT_TRUE(delegate->urls[0].ends_with("/Documents/Inbox/May%20backup.tbk")) << delegate->urls[0];
        std::ifstream copied(copy);
        std::string content;
        copied >> content;
        EXPECT_EQ(content, "archive") << "the opened file is copied into the Inbox";
        EXPECT_EQ(delegate->urls[1], "tallibo://");
        EXPECT_EQ(delegate->shortcuts[0], "reportType");

        // Once the running instance ends, its socket goes and the next start becomes primary.
        running.reset();
        EXPECT_FALSE(std::filesystem::exists(socketPath));
    }

    // A link handed over by a second start used to reach the app while its window stayed behind others.
    TEST(SingleInstance, HandOverRaisesTheRunningWindowBeforeDelivering)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::unique_ptr<Window> window;
        Window::Options options;
        options.visibility = Window::Visibility::Hidden;
        ASSERT_TRUE(Window::open(options, window));

        auto& application = ui::Application::sharedApplication();
        auto delegate = std::make_shared<OpenRecorder>();
        application.setDelegate(delegate);
        application.finishLaunching({});
        std::vector<int> raisesSeenAtDelivery;
        delegate->onOpen = [&] { raisesSeenAtDelivery.push_back(window->timesRaised()); };

        auto socketPath = base::testing::testHome() / "tallibo.socket";
        std::unique_ptr<SingleInstance> running;
        SingleInstance::Role role;
        ASSERT_TRUE(SingleInstance::start(
            socketPath, {}, [&](const LaunchRequest& r) { AppRunner::handOver(r, window.get()); }, running, role));
        for (const auto& request : { LaunchRequest { LaunchRequest::Kind::OpenURL, "tallibo://" },
                 LaunchRequest { LaunchRequest::Kind::Shortcut, "reportType" } }) {
            std::unique_ptr<SingleInstance> second;
            SingleInstance::Role secondRole;
            ASSERT_TRUE(SingleInstance::start(socketPath, request, {}, second, secondRole));
        }
        ASSERT_TRUE(waitFor([&] { return delegate->urls.size() == 1 && delegate->shortcuts.size() == 1; }));
        EXPECT_EQ(window->timesRaised(), 2);
        EXPECT_EQ(raisesSeenAtDelivery, std::vector<int>({ 1, 2 })) << "each request raises the window first";

        // Before the window exists a request is delivered all the same.
        AppRunner::handOver(LaunchRequest { LaunchRequest::Kind::OpenURL, "tallibo://later" }, nullptr);
        EXPECT_EQ(delegate->urls.back(), "tallibo://later");
        running.reset();
    }

    TEST(SingleInstance, SocketLeftByADeadProgramIsReplaced)
    {
        auto socketPath = base::testing::testHome() / "tallibo.socket";
        // A bound socket nobody listens on any more, as a crashed program leaves it.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        ASSERT_TRUE(std::filesystem::exists(socketPath));

        std::unique_ptr<SingleInstance> instance;
        SingleInstance::Role role;
        ASSERT_TRUE(SingleInstance::start(socketPath, {}, {}, instance, role));
        EXPECT_EQ(role, SingleInstance::Role::Primary);
        EXPECT_TRUE(instance);
    }

} // namespace
} // namespace host
