// What the program's arguments ask before anything starts: every command line that starts the app
// today still does, and --help, --version, unknown options and bad values are answered instead.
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
    // The first problem is the one told, also before --help.
    { { "-x", "--help" }, host::CommandLine::Action::Refuse, "unknown option '-x'" },
};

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
    std::string out;
    std::string err;
    EXPECT_EQ((host::CommandLine { host::CommandLine::Action::Run, {} }).answer(out, err), -1);
    EXPECT_EQ((host::CommandLine { host::CommandLine::Action::Help, {} }).answer(out, err), 0);
    EXPECT_EQ(out, host::CommandLine::usage());
    EXPECT_EQ(err, "");
    out.clear();
    EXPECT_EQ((host::CommandLine { host::CommandLine::Action::Refuse, "unknown option '-x'" }).answer(out, err), 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "tallibo: unknown option '-x'\nTry 'tallibo --help' for more information.\n");
}

} // namespace commandlinetest
