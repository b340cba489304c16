#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/SetAside.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

using base::SetAside;

std::filesystem::path folder()
{
    return base::testing::testHome() / "files";
}

void writeText(const std::filesystem::path& path, const std::string& contents)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in the folder, sorted, as one line.
std::string listing()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        names.insert(entry.path().filename().string());
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// Writes `contents` to the file and sets it aside as damaged; fails the test when it cannot.
SetAside::Moved setAside(const std::filesystem::path& file, const std::string& contents)
{
    writeText(file, contents);
    base::Status error;
    auto moved = SetAside::move(file, SetAside::kDamaged, error);
    EXPECT_TRUE(moved) << error.message();
    return moved.value_or(SetAside::Moved {});
}

std::string names(const std::vector<std::filesystem::path>& paths)
{
    std::string text;
    for (const auto& path : paths)
        text += (text.empty() ? "" : " ") + path.filename().string();
    return text;
}

// One rule for a name that is taken: the number after the highest taken in that second, never a
// replacement, whatever is there (a file, a folder, a link to nowhere). Settings set aside twice in a second used to go
// over a dangling link's target.
TEST(SetAside, ANameThatIsTakenIsNeverReplaced)
{
    const auto file = folder() / "a.json";
    const auto stamp = folder() / "a.json.corrupt-20260115-120000";
    writeText(stamp, "first");
    std::filesystem::create_directory(stamp.string() + "-2");
    std::filesystem::create_symlink(folder() / "nowhere", stamp.string() + "-3");

    auto moved = setAside(file, "damaged");
    EXPECT_EQ(moved.file, stamp.string() + "-4");
    EXPECT_EQ(readText(moved.file), "damaged");
    EXPECT_EQ(readText(stamp), "first");
    EXPECT_TRUE(std::filesystem::is_directory(stamp.string() + "-2"));
    EXPECT_TRUE(std::filesystem::is_symlink(stamp.string() + "-3"));
    EXPECT_FALSE(std::filesystem::exists(folder() / "nowhere")) << "nothing was written through the link";
    EXPECT_FALSE(std::filesystem::exists(file));

    // A name freed in that second is not taken again: the numbers keep telling the order.
    std::filesystem::remove(stamp);
    EXPECT_EQ(setAside(file, "again").file, stamp.string() + "-5");

    // A file that is not there is a failure, and moves nothing.
    base::Status error;
    EXPECT_FALSE(SetAside::move(folder() / "missing.json", SetAside::kDamaged, error));
    EXPECT_NE(error.message().find("missing.json"), std::string::npos) << error.message();
}

// The names are looked at before the rename, so a name can be taken between the look and the
// rename (another process setting a file aside in the same second). A plain rename went over what
// had appeared there; the rename itself must refuse, and the file go to the next number.
TEST(SetAside, ANameTakenWhileMovingIsNotReplaced)
{
    const auto file = folder() / "b.json";
    const auto stamp = folder() / "b.json.corrupt-20260115-120000";
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> take;
        std::function<bool()> stillThere; // what appeared is as it was
    };
    const Case cases[] = {
        { "a file", [](const std::filesystem::path& at) { writeText(at, "another's"); },
            [&] { return readText(stamp) == "another's"; } },
        { "a link to nowhere",
            [](const std::filesystem::path& at) { std::filesystem::create_symlink(folder() / "nowhere", at); },
            [&] {
                return std::filesystem::is_symlink(stamp)
                    && std::filesystem::read_symlink(stamp) == folder() / "nowhere";
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder());
        writeText(file, "damaged");
        bool taken = false;
        SetAside::setBeforeMoveForTesting([&](const std::filesystem::path&, const std::filesystem::path& aside) {
            if (!taken) {
                taken = true;
                c.take(aside);
            }
            return base::Status::ok();
        });
        base::Status error;
        auto moved = SetAside::move(file, SetAside::kDamaged, error);
        SetAside::setBeforeMoveForTesting({});
        ASSERT_TRUE(moved) << error.message();
        EXPECT_TRUE(taken) << "the name was taken before the rename";
        EXPECT_TRUE(c.stillThere()) << "what appeared at " << stamp.filename() << " was replaced";
        EXPECT_EQ(moved->file, stamp.string() + "-2");
        EXPECT_EQ(readText(moved->file), "damaged");
        EXPECT_FALSE(std::filesystem::exists(folder() / "nowhere")) << "nothing was written through the link";
    }
}

// Thirty damaged calendars used to leave thirty copies. Only the newest few of a file and kind
// stay, by count and by size together; the one just moved always stays, even when the clock went
// back since the others were set aside; and the caller hears which went.
TEST(SetAside, OnlyTheNewestFewOfAKindStay)
{
    const auto file = folder() / "cal.ics";
    struct Step {
        const char* name;
        double clock; // seconds after the test's epoch when it is set aside
        std::uintmax_t bytes; // its size (sparse)
        const char* removed; // what went with it, newest first
        const char* left; // the set-aside files left, in name order
    };
    const std::uintmax_t kMB = 1024 * 1024;
    const Step steps[] = {
        { "the first", 0, 1, "", "cal.ics.corrupt-20260115-120000" },
        { "a second in the same second", 0, 1, "",
            "cal.ics.corrupt-20260115-120000 cal.ics.corrupt-20260115-120000-2" },
        { "a third a minute later", 60, 1, "",
            "cal.ics.corrupt-20260115-120000 cal.ics.corrupt-20260115-120000-2 cal.ics.corrupt-20260115-120100" },
        { "a fourth takes the oldest's place", 61, 1, "cal.ics.corrupt-20260115-120000",
            "cal.ics.corrupt-20260115-120000-2 cal.ics.corrupt-20260115-120100 cal.ics.corrupt-20260115-120101" },
        { "a large one leaves room for one other", 62, SetAside::kKeptBytes - 1,
            "cal.ics.corrupt-20260115-120100 cal.ics.corrupt-20260115-120000-2",
            "cal.ics.corrupt-20260115-120101 cal.ics.corrupt-20260115-120102" },
        { "one past the bound stays alone", 63, SetAside::kKeptBytes + kMB,
            "cal.ics.corrupt-20260115-120102 cal.ics.corrupt-20260115-120101", "cal.ics.corrupt-20260115-120103" },
        { "after the clock went back, the one just moved stays", -3600, 1, "cal.ics.corrupt-20260115-120103",
            "cal.ics.corrupt-20260115-110000" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        base::Clock::set(base::Date(base::testing::kTestEpoch + step.clock));
        writeText(file, "x");
        std::filesystem::resize_file(file, step.bytes);
        base::Status error;
        auto moved = SetAside::move(file, SetAside::kDamaged, error);
        ASSERT_TRUE(moved) << error.message();
        EXPECT_EQ(names(moved->removed), step.removed);
        EXPECT_EQ(listing(), step.left);
        EXPECT_EQ(SetAside::removedNote(*moved).empty(), std::string(step.removed).empty());
    }
}

// Only what this rule made is ever removed: other files' set-aside copies, other kinds, names
// that only look alike, links and folders stay, however many there are.
TEST(SetAside, NothingButItsOwnKindIsRemoved)
{
    const auto file = folder() / "standard.json";
    const std::vector<std::string> others = {
        "other.json.corrupt-20260101-000000", // another file's
        "standard.json.set-aside-20260101-000000", // another kind
        "standard.json.corrupt-notatime", // not a stamp
        "standard.json.corrupt-20260101-000000-x", // not a number after it
        "standard.json.corrupt-20260101-000000.bak", // more after it
    };
    for (const auto& name : others)
        writeText(folder() / name, "keep");
    std::filesystem::create_directory(folder() / "standard.json.corrupt-20260101-000001");
    std::filesystem::create_symlink(
        folder() / "other.json.corrupt-20260101-000000", folder() / "standard.json.corrupt-20260101-000002");
    for (int i = 0; i < 2 * int(SetAside::kKeptFiles); ++i)
        (void)setAside(file, "damaged");
    for (const auto& name : others)
        EXPECT_EQ(readText(folder() / name), "keep") << name;
    EXPECT_TRUE(std::filesystem::is_directory(folder() / "standard.json.corrupt-20260101-000001"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder() / "standard.json.corrupt-20260101-000002"));
    std::size_t ours = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        ours += entry.path().filename().string().starts_with("standard.json.corrupt-20260115") ? 1 : 0;
    EXPECT_EQ(ours, SetAside::kKeptFiles);
}

} // namespace
