// What the program's arguments ask before anything starts: every command line that starts the app
// today still does, and --help, --version, unknown options and bad values are answered instead.
// The one reader of the arguments also says what a start asks for: the window's device and the
// request handed to the app.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/CommandLine.h"

// A named namespace around the tests too: the host tests build as one unity file.
namespace commandlinetest {

struct Case {
    std::vector<const char*> arguments; // after the program's name
    host::CommandLine::Action action;
    const char* problem;
};

const Case kCases[] = {
    { {}, host::CommandLine::Action::Run, "" },
    { { "--device", "iPhone 6" }, host::CommandLine::Action::Run, "" },
    { { "--device=iPad" }, host::CommandLine::Action::Run, "" },
    { { "--layout", "tablet" }, host::CommandLine::Action::Run, "" },
    { { "--layout=phone", "--tablet" }, host::CommandLine::Action::Run, "" },
    { { "--open", "/tmp/a.tbk" }, host::CommandLine::Action::Run, "" },
    { { "--shortcut", "reportType" }, host::CommandLine::Action::Run, "" },
    { { "tallibo://" }, host::CommandLine::Action::Run, "" },
    { { "/home/me/backup.tbk" }, host::CommandLine::Action::Run, "" },
    { { "file:///home/me/backup.tbk" }, host::CommandLine::Action::Run, "" },
    { { "--help" }, host::CommandLine::Action::Help, "" },
    { { "--device", "iPad", "-h" }, host::CommandLine::Action::Help, "" },
    { { "--version" }, host::CommandLine::Action::Version, "" },
    { { "--layout", "foo" }, host::CommandLine::Action::Refuse, "bad value 'foo' for --layout (phone or tablet)" },
    { { "--layout" }, host::CommandLine::Action::Refuse, "option '--layout' needs a value" },
    { { "--frobnicate" }, host::CommandLine::Action::Refuse, "unknown option '--frobnicate'" },
    { { "--verbose", "--device", "iPad" }, host::CommandLine::Action::Refuse, "unknown option '--verbose'" },
    { { "--device" }, host::CommandLine::Action::Refuse, "option '--device' needs a value" },
    { { "--open" }, host::CommandLine::Action::Refuse, "option '--open' needs a value" },
    { { "--layout", "watch" }, host::CommandLine::Action::Refuse, "bad value 'watch' for --layout (phone or tablet)" },
    // The first problem is the one told, also before --help.
    { { "-x", "--help" }, host::CommandLine::Action::Refuse, "unknown option '-x'" },
};

// A command line read as `action`, with `problem`.
host::CommandLine answered(host::CommandLine::Action action, std::string problem = {})
{
    host::CommandLine read;
    read.action = action;
    read.problem = std::move(problem);
    return read;
}

std::string spelled(const std::vector<const char*>& arguments)
{
    std::string text = "tallibo";
    for (const char* argument : arguments)
        text += std::string(" ") + argument;
    return text;
}

TEST(CommandLine, ReadsWhatEachStartAsks)
{
    for (const auto& c : kCases) {
        std::vector<const char*> argv { "tallibo" };
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        auto read = host::CommandLine::parse(int(argv.size()), argv.data());
        EXPECT_EQ(read.action, c.action) << spelled(c.arguments);
        EXPECT_EQ(read.problem, c.problem) << spelled(c.arguments);
    }
}

TEST(CommandLine, AnswersWithTheUsageTheVersionOrTheProblemAndItsStatus)
{
    // The program's own words on where its data lives end the usage; the toolkit has none.
    const std::string folders = "Data: in the test's own folder\n";
    std::string out;
    std::string err;
    EXPECT_EQ(answered(host::CommandLine::Action::Run).answer(folders, out, err), -1);
    EXPECT_EQ(answered(host::CommandLine::Action::Help).answer(folders, out, err), 0);
    EXPECT_EQ(out, host::CommandLine::usage(folders));
    EXPECT_TRUE(out.ends_with("\n\n" + folders)) << out;
    EXPECT_EQ(out.find("PurseApp"), std::string::npos) << "no file of the app is named by the toolkit";
    EXPECT_EQ(err, "");
    out.clear();
    EXPECT_EQ(answered(host::CommandLine::Action::Refuse, "unknown option '-x'").answer(folders, out, err), 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "tallibo: unknown option '-x'\nTry 'tallibo --help' for more information.\n");
}

// What a start asks for, read once: the window's device and the request for the app. Used to go
// wrong: three readers with rules of their own, and "--open=FILE" and "--shortcut=TYPE" passed
// the check and then were ignored, so the app started and never opened the file.
TEST(CommandLine, ReadsTheDeviceAndTheRequestOfAStart)
{
    using Kind = host::LaunchRequest::Kind;
    const std::string cwd = std::filesystem::current_path().string();
    struct Read {
        std::vector<const char*> arguments; // after the program's name
        std::string device;
        host::LaunchRequest request;
    };
    const Read cases[] = {
        { {}, "", {} },
        { { "--device", "iPhone 6" }, "iPhone 6", {} },
        { { "--device=iPad" }, "iPad", {} },
        { { "--layout", "tablet" }, "iPad", {} },
        { { "--layout=phone" }, "iPhone 6", {} },
        { { "--tablet" }, "iPad", {} },
        { { "--tablet", "--device", "iPhone 6" }, "iPad", {} }, // the first device wins
        { { "--layout=phone", "--tablet" }, "iPhone 6", {} },
        { { "--open", "/tmp/a b.tbk" }, "", { Kind::OpenFile, "/tmp/a b.tbk" } },
        { { "--open=/tmp/a b.tbk" }, "", { Kind::OpenFile, "/tmp/a b.tbk" } },
        { { "--open", "backup.tbk" }, "", { Kind::OpenFile, cwd + "/backup.tbk" } },
        { { "--open=backup.tbk" }, "", { Kind::OpenFile, cwd + "/backup.tbk" } },
        { { "--shortcut", "searchType" }, "", { Kind::Shortcut, "searchType" } },
        { { "--shortcut=searchType" }, "", { Kind::Shortcut, "searchType" } },
        { { "file:///tmp/a%20b.tbk" }, "", { Kind::OpenFile, "/tmp/a b.tbk" } },
        { { "/tmp/x.tbk" }, "", { Kind::OpenFile, "/tmp/x.tbk" } },
        { { "--device", "iPad", "tallibo://today" }, "iPad", { Kind::OpenURL, "tallibo://today" } },
        { { "--tablet", "--layout", "phone", "/tmp/x.tbk" }, "iPad", { Kind::OpenFile, "/tmp/x.tbk" } },
        { { "--open=/tmp/a.tbk", "/tmp/b.tbk" }, "", { Kind::OpenFile, "/tmp/a.tbk" } }, // the first request wins
        { { "http://example.org" }, "", {} }, // a link of another program
        { { "-" }, "", {} },
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv { "tallibo" };
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        auto read = host::CommandLine::parse(int(argv.size()), argv.data());
        EXPECT_EQ(read.action, host::CommandLine::Action::Run) << spelled(c.arguments) << ": " << read.problem;
        EXPECT_EQ(read.device, c.device) << spelled(c.arguments);
        EXPECT_EQ(read.request, c.request) << spelled(c.arguments) << ": " << read.request.value;
        EXPECT_TRUE(read.options.empty()) << spelled(c.arguments);
    }
}

// A program's own valued options (the test programs' --report and --title) are read by the same
// rules, and only where the program names them.
TEST(CommandLine, ReadsTheProgramsOwnOptions)
{
    struct Read {
        std::vector<const char*> arguments;
        std::string device;
        std::map<std::string, std::string, std::less<>> options;
    };
    const Read cases[] = {
        { { "--report", "r.txt", "--device", "iPad", "--title", "T" }, "iPad",
            { { "--report", "r.txt" }, { "--title", "T" } } },
        { { "--report=r.txt", "--tablet" }, "iPad", { { "--report", "r.txt" } } },
        { { "--title", "--report" }, "", { { "--title", "--report" } } }, // a value that looks like an option
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv { "host_smoke" };
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        auto read = host::CommandLine::parse(int(argv.size()), argv.data(), { "--report", "--title" });
        EXPECT_EQ(read.action, host::CommandLine::Action::Run) << spelled(c.arguments) << ": " << read.problem;
        EXPECT_EQ(read.device, c.device) << spelled(c.arguments);
        EXPECT_EQ(read.options, c.options) << spelled(c.arguments);
    }

    const char* missing[] = { "host_smoke", "--report" };
    EXPECT_EQ(host::CommandLine::parse(2, missing, { "--report" }).problem, "option '--report' needs a value");
    const char* elsewhere[] = { "tallibo", "--report", "r.txt" };
    EXPECT_EQ(host::CommandLine::parse(3, elsewhere).problem, "unknown option '--report'")
        << "an option of another program is no option of this one";
}

} // namespace commandlinetest
