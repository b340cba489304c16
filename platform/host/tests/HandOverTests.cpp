// Single-instance hand-over: a second start's request (an opened backup file, a tallibo:// link,
// a quick action) reaches the running instance's application delegate; arguments are read into
// requests.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/host/AppRunner.h"
#include "platform/host/CommandLine.h"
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

    SingleInstance::Location testLocation()
    {
        return { base::testing::testHome() / "Documents" / "tallibo.lock",
            base::testing::testHome() / "tallibo.socket" };
    }

    std::string logText()
    {
        std::ifstream file(base::Paths::logs() / std::string(base::Log::fileName()));
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // A connection to `socketPath` that has sent nothing yet; -1 when it cannot be made.
    int connectTo(const std::filesystem::path& socketPath)
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Sends `message` as it is and answers what the listener replied ("" when it closed without a word).
    std::string sendRaw(const std::filesystem::path& socketPath, const std::string& message)
    {
        int fd = connectTo(socketPath);
        if (fd < 0)
            return "(no connection)";
        timeval timeout { 5, 0 };
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        for (std::size_t sent = 0; sent < message.size();) {
            ssize_t wrote = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0)
                break;
            sent += std::size_t(wrote);
        }
        ::shutdown(fd, SHUT_WR);
        std::string reply;
        char buffer[64];
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, std::size_t(got));
        ::close(fd);
        return reply;
    }

    LaunchRequest parse(std::vector<const char*> arguments)
    {
        arguments.insert(arguments.begin(), "tallibo");
        return CommandLine::parse(int(arguments.size()), arguments.data()).request;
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
            { { "--layout", "tablet" }, {} },
            { { "--tablet", "--layout", "phone", "/tmp/x.tbk" }, { Kind::OpenFile, "/tmp/x.tbk" } },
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

        auto location = testLocation();
        auto socketPath = location.socket;
        std::unique_ptr<SingleInstance> running;
        SingleInstance::Role role;
        ASSERT_TRUE(SingleInstance::start(
            location, {}, [](const LaunchRequest& r) { r.deliver(); }, running, role));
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
            ASSERT_TRUE(SingleInstance::start(location, request, {}, second, secondRole));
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

        auto location = testLocation();
        std::unique_ptr<SingleInstance> running;
        SingleInstance::Role role;
        ASSERT_TRUE(SingleInstance::start(
            location, {}, [&](const LaunchRequest& r) { AppRunner::handOver(r, window.get()); }, running, role));
        for (const auto& request : { LaunchRequest { LaunchRequest::Kind::OpenURL, "tallibo://" },
                 LaunchRequest { LaunchRequest::Kind::Shortcut, "reportType" } }) {
            std::unique_ptr<SingleInstance> second;
            SingleInstance::Role secondRole;
            ASSERT_TRUE(SingleInstance::start(location, request, {}, second, secondRole));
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
        auto location = testLocation();
        auto socketPath = location.socket;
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
        ASSERT_TRUE(SingleInstance::start(location, {}, {}, instance, role));
        EXPECT_EQ(role, SingleInstance::Role::Primary);
        ASSERT_TRUE(instance);
        EXPECT_TRUE(instance->isListening());
    }

    // The lock decides, whatever happens to the socket: a later start either hands its request over
    // or fails saying why; it never becomes a second primary on the same store.
    TEST(SingleInstance, ALaterStartNeverBecomesASecondPrimary)
    {
        struct Case {
            const char* name;
            std::function<void(const SingleInstance::Location&)> spoil; // before the first start
            std::function<void(const SingleInstance::Location&)> after; // once it runs
            bool handsOver;
            const char* reason; // in the failure's message
        } cases[] = {
            { "nothing wrong", {}, {}, true, "" },
            { "a folder at the socket path",
                [](const auto& where) { std::filesystem::create_directories(where.socket); }, {}, false,
                "does not answer" },
            { "the socket removed", {}, [](const auto& where) { std::filesystem::remove(where.socket); }, false,
                "does not answer" },
            { "a plain file at the socket path", {},
                [](const auto& where) {
                    std::filesystem::remove(where.socket);
                    std::ofstream(where.socket) << "x";
                },
                false, "does not answer" },
        };
        int caseNumber = 0;
        for (const auto& c : cases) {
            auto base = base::testing::testHome() / ("case" + std::to_string(++caseNumber));
            SingleInstance::Location location { base / "Documents" / "tallibo.lock", base / "run" / "tallibo.socket" };
            std::filesystem::create_directories(location.socket.parent_path());
            std::filesystem::permissions(location.socket.parent_path(), std::filesystem::perms::owner_all);
            if (c.spoil)
                c.spoil(location);
            std::unique_ptr<SingleInstance> first;
            SingleInstance::Role role;
            ASSERT_TRUE(SingleInstance::start(
                location, {}, [](const LaunchRequest&) {}, first, role))
                << c.name;
            ASSERT_EQ(role, SingleInstance::Role::Primary) << c.name;
            EXPECT_EQ(first->isListening(), !c.spoil) << c.name;
            if (c.after)
                c.after(location);

            std::unique_ptr<SingleInstance> second;
            SingleInstance::Role secondRole = SingleInstance::Role::Primary;
            auto status = SingleInstance::start(
                location, { LaunchRequest::Kind::OpenURL, "tallibo://" }, {}, second, secondRole);
            EXPECT_FALSE(second) << c.name;
            EXPECT_EQ(status.isOk(), c.handsOver) << c.name << ": " << status.message();
            if (c.handsOver)
                EXPECT_EQ(secondRole, SingleInstance::Role::HandedOver) << c.name;
            else
                EXPECT_NE(status.message().find(c.reason), std::string::npos) << c.name << ": " << status.message();

            // Once the first instance ends, the next start takes its place.
            first.reset();
            if (c.after)
                std::filesystem::remove(location.socket);
            ASSERT_TRUE(SingleInstance::start(location, {}, {}, second, secondRole)) << c.name;
            EXPECT_EQ(secondRole, SingleInstance::Role::Primary) << c.name;
        }
    }

    TEST(SingleInstance, IdleConnectionsHoldUpNoLaterStart)
    {
        auto& application = ui::Application::sharedApplication();
        auto delegate = std::make_shared<OpenRecorder>();
        application.setDelegate(delegate);
        application.finishLaunching({});
        auto location = testLocation();
        std::unique_ptr<SingleInstance> running;
        SingleInstance::Role role;
        ASSERT_TRUE(SingleInstance::start(
            location, {}, [](const LaunchRequest& r) { r.deliver(); }, running, role));

        std::vector<int> idle;
        for (int i = 0; i < 3; ++i)
            idle.push_back(connectTo(location.socket));
        std::unique_ptr<SingleInstance> second;
        SingleInstance::Role secondRole;
        auto status
            = SingleInstance::start(location, { LaunchRequest::Kind::OpenURL, "tallibo://" }, {}, second, secondRole);
        EXPECT_TRUE(status) << status.message();
        // The later start was answered while the idle connections were still held: the listener did
        // not wait for them to be dropped first.
        for (int fd : idle) {
            char byte;
            errno = 0;
            EXPECT_EQ(::recv(fd, &byte, 1, MSG_DONTWAIT), -1) << "the idle connections were served first";
            EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << std::strerror(errno);
        }
        EXPECT_EQ(logText().find("sent no request in time"), std::string::npos)
            << "the idle connections were served first";
        EXPECT_TRUE(waitFor([&] { return delegate->urls.size() == 1; }));

        // The idle ones are dropped after their deadline and logged.
        for (int fd : idle) {
            char byte;
            timeval timeout { 5, 0 };
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            EXPECT_EQ(::recv(fd, &byte, 1, 0), 0) << "closed by the listener";
            ::close(fd);
        }
        EXPECT_NE(logText().find("sent no request in time"), std::string::npos);
    }

    // A hostile or broken message is dropped and logged; the app goes on serving.
    TEST(SingleInstance, BadMessagesAreRefusedAndLogged)
    {
        auto& application = ui::Application::sharedApplication();
        auto delegate = std::make_shared<OpenRecorder>();
        application.setDelegate(delegate);
        application.finishLaunching({});
        auto location = testLocation();
        std::unique_ptr<SingleInstance> running;
        SingleInstance::Role role;
        ASSERT_TRUE(SingleInstance::start(
            location, {}, [](const LaunchRequest& r) { r.deliver(); }, running, role));

        auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
        struct Case {
            std::string name;
            std::string message;
            std::string reason; // in the log
        } cases[] = {
            { "arrays nested 20,000 deep", nested(20000) + "\n", "nested deeper" },
            { "objects nested 8,000 deep",
                [] {
                    std::string text;
                    for (int i = 0; i < 8000; ++i)
                        text += "{\"a\":";
                    return text + "1" + std::string(8000, '}') + "\n";
                }(),
                "nested deeper" },
            { "a value nested in the request", "{\"kind\":\"url\",\"value\":[\"tallibo://\"]}\n", "nested deeper" },
            { "a line of 100 kB", "{\"kind\":\"url\",\"value\":\"" + std::string(100000, 'a') + "\"}\n",
                "longer than 65536 bytes" },
            { "no newline and 70 kB", std::string(70000, ' '), "longer than 65536 bytes" },
            { "not JSON", "hello\n", "not valid JSON" },
            { "nothing at all", "", "not valid JSON" },
            { "an unknown kind", "{\"kind\":\"exec\",\"value\":\"/bin/sh\"}\n", "its kind is unknown" },
            { "a NUL in the value", "{\"kind\":\"open\",\"value\":\"/tmp/a\\u0000.tbk\"}\n", "NUL byte" },
        };
        for (const auto& c : cases) {
            auto logBefore = logText().size();
            EXPECT_TRUE(sendRaw(location.socket, c.message).empty()) << c.name;
            EXPECT_TRUE(waitFor([&] { return logText().size() > logBefore; })) << c.name;
            auto logged = logText().substr(logBefore);
            EXPECT_NE(logged.find("Refused a request on the single-instance socket"), std::string::npos) << c.name;
            EXPECT_NE(logged.find(c.reason), std::string::npos) << c.name << ": " << logged.substr(0, 300);
        }
        EXPECT_EQ(
            sendRaw(location.socket, LaunchRequest { LaunchRequest::Kind::OpenURL, "tallibo://" }.encode() + "\n"),
            "ok\n");
        ASSERT_TRUE(waitFor([&] { return delegate->urls.size() == 1; }));
        EXPECT_EQ(delegate->urls[0], "tallibo://") << "only the good request arrived";
    }

    // --open takes only backups of a sane size into the Inbox, as private copies, and the copy goes
    // once the app is done with it; nothing else is ever removed through an opened URL.
    TEST(LaunchRequest, OnlyBackupsWithinTheBoundAreCopiedIntoTheInbox)
    {
        auto downloads = base::testing::testHome() / "Downloads";
        std::filesystem::create_directories(downloads);
        auto make = [&](const std::string& name, std::uintmax_t size) {
            auto path = downloads / name;
            std::ofstream(path) << "archive";
            std::filesystem::resize_file(path, size); // sparse: no disk is spent
            return path;
        };
        std::filesystem::create_directories(downloads / "folder.tbk");
        struct Case {
            std::filesystem::path file;
            bool copied;
        } cases[] = {
            { make("May.tbk", 7), true },
            { make("Largest.tbk", kLargestOpenedFile), true },
            { make("Too large.tbk", kLargestOpenedFile + 1), false },
            { make("photo.jpg", 7), false },
            { make("June.TBK", 7), true },
            { make("May.tbk.zip", 7), false },
            { make("tbk", 7), false },
            { downloads / "folder.tbk", false },
            { downloads / "missing.tbk", false },
        };
        for (const auto& c : cases) {
            auto url = importIntoInbox(c.file);
            EXPECT_EQ(url.has_value(), c.copied) << c.file;
            if (!url)
                continue;
            auto copy = pathFromFileURL(*url);
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->parent_path(), base::Paths::inbox());
            EXPECT_EQ(std::filesystem::file_size(*copy), std::filesystem::file_size(c.file));
            struct stat info { };
            ASSERT_EQ(::stat(copy->c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u) << "the copy is the user's alone";
            EXPECT_TRUE(removeInboxCopy(*url));
            EXPECT_FALSE(std::filesystem::exists(*copy));
        }
        EXPECT_TRUE(std::filesystem::is_empty(base::Paths::inbox())) << "nothing refused was left behind";

        // URLs of anything but an Inbox copy remove nothing.
        auto kept = make("kept.tbk", 7);
        std::ofstream(base::Paths::documents() / "PurseApp.sqlite") << "store";
        for (const std::string& url : { fileURL(kept), fileURL(base::Paths::inbox() / ".." / "PurseApp.sqlite"),
                 fileURL(base::Paths::inbox()), std::string("tallibo://") + kept.string(), std::string() })
            EXPECT_FALSE(removeInboxCopy(url)) << url;
        EXPECT_TRUE(std::filesystem::exists(kept));
        EXPECT_TRUE(std::filesystem::exists(base::Paths::documents() / "PurseApp.sqlite"));
        EXPECT_TRUE(std::filesystem::exists(base::Paths::inbox()));
    }

    // A run that ended with the restore question open left its copy behind; the next start
    // removes such copies, and only plain files directly in the Inbox.
    TEST(LaunchRequest, TheNextStartRemovesCopiesAFormerRunLeft)
    {
        auto downloads = base::testing::testHome() / "Downloads";
        std::filesystem::create_directories(downloads);
        std::ofstream(downloads / "May.tbk") << "archive";
        auto first = importIntoInbox(downloads / "May.tbk");
        auto second = importIntoInbox(downloads / "May.tbk");
        ASSERT_TRUE(first && second);
        std::filesystem::create_directories(base::Paths::inbox() / "folder");
        std::filesystem::create_symlink(downloads / "May.tbk", base::Paths::inbox() / "link.tbk");

        EXPECT_EQ(removeInboxLeftovers(), 2);
        EXPECT_FALSE(std::filesystem::exists(*pathFromFileURL(*first)));
        EXPECT_FALSE(std::filesystem::exists(*pathFromFileURL(*second)));
        EXPECT_TRUE(std::filesystem::is_directory(base::Paths::inbox() / "folder"));
        EXPECT_TRUE(std::filesystem::is_symlink(base::Paths::inbox() / "link.tbk"));
        EXPECT_TRUE(std::filesystem::exists(downloads / "May.tbk"));
        EXPECT_EQ(removeInboxLeftovers(), 0);
    }

    TEST(SingleInstance, TheSocketPathFitsWhateverTheHomeFolder)
    {
        const std::filesystem::path longHome = "/home/" + std::string(120, 'h') + "/.local/share/tallibo";
        const std::filesystem::path longRuntime = "/run/user/" + std::string(100, 'r');
        for (const auto& [home, runtime] : std::vector<std::pair<std::filesystem::path, std::filesystem::path>> {
                 { "/home/ana/.local/share/tallibo", "/run/user/1000" }, { longHome, "/run/user/1000" },
                 { longHome, longRuntime }, { longHome, "" }, { longHome, "relative/run" } }) {
            auto path = SingleInstance::socketPathFor(home, runtime);
            EXPECT_LT(path.string().size(), sizeof(sockaddr_un {}.sun_path)) << path;
            bool inRuntime = runtime.is_absolute() && runtime.string().size() < 60;
            EXPECT_EQ(path.parent_path(),
                inRuntime ? runtime : std::filesystem::path("/tmp/tallibo-" + std::to_string(::geteuid())))
                << path;
            EXPECT_EQ(path, SingleInstance::socketPathFor(home, runtime)) << "the same every time";
        }
        EXPECT_NE(SingleInstance::socketPathFor("/home/ana/a", "/run/user/1000"),
            SingleInstance::socketPathFor("/home/ana/b", "/run/user/1000"))
            << "each home folder has a socket of its own";

        // A start on a home folder with a path of some 120 characters hands over like any other.
        auto home = base::testing::testHome() / std::string(120 - base::testing::testHome().string().size(), 'h');
        std::filesystem::create_directories(home);
        SingleInstance::Location location { home / "Documents" / "tallibo.lock",
            SingleInstance::socketPathFor(home, base::testing::testHome()) };
        std::unique_ptr<SingleInstance> running;
        SingleInstance::Role role;
        ASSERT_TRUE(SingleInstance::start(
            location, {}, [](const LaunchRequest&) {}, running, role));
        EXPECT_TRUE(running->isListening());
        std::unique_ptr<SingleInstance> second;
        auto status
            = SingleInstance::start(location, { LaunchRequest::Kind::Shortcut, "reportType" }, {}, second, role);
        EXPECT_TRUE(status) << status.message();
        EXPECT_EQ(role, SingleInstance::Role::HandedOver);
    }

} // namespace
} // namespace host
