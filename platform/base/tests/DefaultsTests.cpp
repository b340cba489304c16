#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/HostileFiles.h"

namespace {

using base::Defaults;
using base::Value;

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void writeFile(const std::filesystem::path& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// Every file in `folder`, sorted, for comparing whole listings.
std::string listing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// Long enough for any write on a loaded machine; a test waits only as long as the write takes.
constexpr auto kWriteBound = std::chrono::seconds(30);

// synchronize(), then waits for the write it asked for: whether that write succeeded.
bool synchronizeAndWait(Defaults& defaults)
{
    (void)defaults.synchronize();
    EXPECT_TRUE(Defaults::waitForWrites(kWriteBound));
    // Asking again answers for the write just made (and writes again only if it failed).
    bool written = defaults.synchronize();
    EXPECT_TRUE(Defaults::waitForWrites(kWriteBound));
    return written;
}

std::filesystem::path standardFile()
{
    return base::Paths::preferences() / "standard.json";
}

class DefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { base::Log::setEchoesToStandardError(false); }
    void TearDown() override
    {
        base::AtomicFile::setBeforeRenameForTesting({});
        base::Log::setEchoesToStandardError(true);
    }
};

TEST_F(DefaultsTest, ValuesOfEveryTypeSurviveAReload)
{
    Value::Dictionary dictionary { { "name", "Cash" }, { "order", Value::Array { 3, 1, 2 } } };
    {
        Defaults defaults(standardFile());
        defaults.setObject("Dark", "kAppThemeName");
        defaults.setBool(true, "AccountNegativeTransfer");
        defaults.setInteger(-7, "count");
        defaults.setDouble(0.25, "ratio");
        defaults.setObject(base::Date(1768478400.5), "kInstallDate");
        defaults.setObject(Value::Data { 0, 1, 254, 255 }, "kUsageData");
        defaults.setObject(Value::Array { "a", 2 }, "array");
        defaults.setObject(dictionary, "dictionary");
        EXPECT_TRUE(synchronizeAndWait(defaults));
    }
    Defaults reopened(standardFile());
    EXPECT_TRUE(reopened.loadStatus().isOk());
    EXPECT_EQ(reopened.stringForKey("kAppThemeName"), "Dark");
    EXPECT_TRUE(reopened.boolForKey("AccountNegativeTransfer"));
    EXPECT_EQ(reopened.integerForKey("count"), -7);
    EXPECT_EQ(reopened.doubleForKey("ratio"), 0.25);
    EXPECT_EQ(reopened.dateForKey("kInstallDate"), base::Date(1768478400.5));
    EXPECT_EQ(reopened.dataForKey("kUsageData"), (Value::Data { 0, 1, 254, 255 }));
    EXPECT_EQ(reopened.arrayForKey("array"), (Value::Array { "a", 2 }));
    EXPECT_EQ(reopened.dictionaryForKey("dictionary"), dictionary);

    // Settings may hold the passcode: the file is for its owner only.
    struct stat info { };
    ASSERT_EQ(::stat(standardFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DefaultsTest, MissingKeysAndRemovedKeysAnswerDefaults)
{
    Defaults defaults(standardFile());
    defaults.setInteger(5, "count");
    defaults.setObject("x", "text");
    ASSERT_TRUE(synchronizeAndWait(defaults));
    defaults.removeObjectForKey("count");
    defaults.setObject(Value(), "text"); // null removes too
    ASSERT_TRUE(synchronizeAndWait(defaults));

    Defaults reopened(standardFile());
    EXPECT_EQ(reopened.objectForKey("count"), std::nullopt);
    EXPECT_EQ(reopened.integerForKey("count"), 0);
    EXPECT_FALSE(reopened.boolForKey("text"));
    EXPECT_EQ(reopened.stringForKey("text"), std::nullopt);
    EXPECT_EQ(reopened.doubleForKey("never"), 0.0);
    EXPECT_EQ(reopened.arrayForKey("never"), std::nullopt);
}

TEST_F(DefaultsTest, ScalarGettersConvertLikeASettingsStore)
{
    struct Case {
        Value stored;
        bool asBool;
        std::int64_t asInteger;
        double asDouble;
        std::optional<std::string> asString;
    };
    const Case cases[] = {
        { "YES", true, 0, 0, "YES" },
        { "No", false, 0, 0, "No" },
        { "true", true, 0, 0, "true" },
        { " 12abc", true, 12, 12, " 12abc" },
        { "-0.5", false, 0, -0.5, "-0.5" },
        { "007", true, 7, 7, "007" },
        { "", false, 0, 0, "" },
        { true, true, 1, 1, "1" },
        { 0, false, 0, 0, "0" },
        { 3, true, 3, 3, "3" },
        { 2.75, true, 2, 2.75, "2.75" },
        { -2.75, true, -2, -2.75, "-2.75" },
        { 1e300, true, INT64_MAX, 1e300, "1e+300" }, // saturates instead of overflowing
        { *base::Decimal::fromString("12.50"), true, 12, 12.5, "12.5" },
        { base::Date(5), false, 0, 0, std::nullopt },
        { Value::Array { 1 }, false, 0, 0, std::nullopt },
    };
    Defaults defaults(standardFile());
    for (const auto& c : cases) {
        defaults.setObject(c.stored, "key");
        auto label = c.stored.toJSON();
        EXPECT_EQ(defaults.boolForKey("key"), c.asBool) << label;
        EXPECT_EQ(defaults.integerForKey("key"), c.asInteger) << label;
        EXPECT_EQ(defaults.doubleForKey("key"), c.asDouble) << label;
        EXPECT_EQ(defaults.stringForKey("key"), c.asString) << label;
    }
}

TEST_F(DefaultsTest, SecondObjectOnTheSameFileSeesWhatTheFirstSynchronized)
{
    Defaults app(standardFile());
    Defaults widget(standardFile());
    app.setObject("one", "a");
    EXPECT_EQ(widget.objectForKey("a"), std::nullopt) << "not synchronized yet";
    ASSERT_TRUE(synchronizeAndWait(app));
    EXPECT_EQ(widget.stringForKey("a"), "one");

    // Both change things; a change not yet synchronized wins over the file, and synchronizing
    // merges instead of writing over the other's keys.
    widget.setObject("widget", "b");
    widget.setObject("widget's", "shared");
    app.setObject("app's", "shared");
    ASSERT_TRUE(synchronizeAndWait(widget));
    EXPECT_EQ(app.stringForKey("b"), "widget");
    EXPECT_EQ(app.stringForKey("shared"), "app's");
    app.removeObjectForKey("a");
    ASSERT_TRUE(synchronizeAndWait(app));

    EXPECT_EQ(widget.objectForKey("a"), std::nullopt);
    EXPECT_EQ(widget.stringForKey("shared"), "app's");
    Defaults third(standardFile());
    EXPECT_EQ(Value::fromJSON(readFile(standardFile())),
        Value(Value::Dictionary { { "b", "widget" }, { "shared", "app's" } }));
}

TEST_F(DefaultsTest, FailedRenameLeavesThePreviousFileAndKeepsTheChangesPending)
{
    Defaults defaults(standardFile());
    defaults.setObject("old", "key");
    ASSERT_TRUE(synchronizeAndWait(defaults));
    auto before = readFile(standardFile());

    // The "crash" strikes between writing the temporary and renaming it.
    std::filesystem::path seenTemporary;
    base::AtomicFile::setBeforeRenameForTesting([&](const auto& temporary, const auto&) {
        seenTemporary = temporary;
        EXPECT_NE(readFile(temporary).find("new"), std::string::npos) << "the temporary holds the new contents";
        return base::Status::other("simulated crash");
    });
    defaults.setObject("new", "key");
    EXPECT_FALSE(synchronizeAndWait(defaults));
    EXPECT_EQ(readFile(standardFile()), before);
    EXPECT_EQ(listing(base::Paths::preferences()), "standard.json standard.json.lock") << "no temporary left behind";
    EXPECT_EQ(Defaults(standardFile()).stringForKey("key"), "old");
    EXPECT_EQ(seenTemporary.parent_path(), base::Paths::preferences());

    base::AtomicFile::setBeforeRenameForTesting({});
    EXPECT_TRUE(synchronizeAndWait(defaults)) << "the change was still pending";
    EXPECT_EQ(Defaults(standardFile()).stringForKey("key"), "new");
}

TEST_F(DefaultsTest, TemporaryLeftByACrashedWriterIsIgnored)
{
    {
        Defaults defaults(standardFile());
        defaults.setObject("old", "key");
        ASSERT_TRUE(synchronizeAndWait(defaults));
    }
    // What a writer that died before its rename leaves: a half-written temporary.
    writeFile(base::Paths::preferences() / ".standard.json.tmp-99999-0", "{\"key\": \"ne");
    Defaults reopened(standardFile());
    EXPECT_TRUE(reopened.loadStatus().isOk());
    EXPECT_EQ(reopened.stringForKey("key"), "old");
}

TEST_F(DefaultsTest, CorruptFileIsSetAsideAndReported)
{
    std::string valid;
    {
        Defaults defaults(standardFile());
        defaults.setObject("Dark", "kAppThemeName");
        defaults.setObject(Value::Array { 1, 2 }, "list");
        ASSERT_TRUE(synchronizeAndWait(defaults));
        valid = readFile(standardFile());
    }
    ASSERT_EQ(valid.back(), '\n');

    // Every truncation of a saved file (the last newline is optional), and files that are JSON
    // but no dictionary. A value complete before the damage is kept.
    struct Case {
        std::string contents;
        bool keepsTheme;
        bool keepsList;
    };
    std::vector<Case> corrupt { { "[1, 2]", false, false }, { "\"text\"", false, false }, { "null", false, false },
        { "{\"a\": {\"$date\": \"x\"}}", false, false }, { "\xff\xfe", false, false } };
    for (std::size_t length = 0; length + 1 < valid.size(); ++length) {
        auto cut = valid.substr(0, length);
        corrupt.push_back({ cut, cut.find("\"Dark\"") != std::string::npos, cut.find(']') != std::string::npos });
    }

    auto aside = base::Paths::preferences() / "standard.json.corrupt-20260115-120000";
    for (const auto& c : corrupt) {
        std::filesystem::remove_all(base::Paths::preferences());
        writeFile(standardFile(), c.contents);

        Defaults defaults(standardFile());
        auto status = defaults.loadStatus();
        EXPECT_FALSE(status.isOk()) << c.contents;
        EXPECT_TRUE(defaults.hadUnreadableValues()) << c.contents;
        EXPECT_NE(status.message().find(aside.string()), std::string::npos) << status.message();
        EXPECT_EQ(readFile(aside), c.contents) << "the bad file is kept as it was";
        EXPECT_FALSE(std::filesystem::exists(standardFile())) << c.contents;
        EXPECT_EQ(defaults.objectForKey("kAppThemeName"), c.keepsTheme ? std::optional<Value>("Dark") : std::nullopt)
            << c.contents;
        EXPECT_EQ(
            defaults.objectForKey("list"), c.keepsList ? std::optional<Value>(Value::Array { 1, 2 }) : std::nullopt)
            << c.contents;

        defaults.setBool(true, "fresh");
        ASSERT_TRUE(synchronizeAndWait(defaults));
        Defaults reread(standardFile());
        EXPECT_TRUE(reread.boolForKey("fresh")) << c.contents;
        EXPECT_EQ(reread.objectForKey("kAppThemeName").has_value(), c.keepsTheme) << "what was kept is saved";
        EXPECT_FALSE(reread.hadUnreadableValues());
    }

    auto logText = readFile(base::Paths::logs() / std::string(base::Log::fileName()));
    EXPECT_NE(
        logText.find("could not be read (it is not valid JSON); it was moved to " + aside.string()), std::string::npos);
    EXPECT_NE(logText.find("could not be read (it holds a array, not a dictionary)"), std::string::npos);
}

// A settings file that is there but cannot be taken (a folder, a pipe, a link to /dev/zero, one
// past the bound, one the user may not read) is set aside whole like a damaged one, and the next
// save writes a fresh file beside it. An unreadable file used to read as absent and be written
// over at the next save, losing every setting; a pipe hung the read, /dev/zero took memory without end.
TEST_F(DefaultsTest, AFileThatCannotBeTakenIsSetAsideNeverWrittenOver)
{
    const std::string settings = R"({"kAppThemeName": "Dark", "currency": "EUR"})";
    const std::string pastBound
        = R"({"kAppThemeName": "Dark", "pad": ")" + std::string(Defaults::kDefaultLimits.maxBytes, 'x') + "\"}";
    for (const auto& hostile : base::testing::kHostileCases) {
        SCOPED_TRACE(hostile.name);
        std::filesystem::remove_all(base::Paths::preferences());
        base::testing::HostileFile file(
            standardFile(), hostile.kind, hostile.kind == base::testing::HostileKind::TooLarge ? pastBound : settings);
        base::testing::StartWatch watch(hostile.name, base::Paths::home(), 64 * 1024 * 1024);

        Defaults defaults(standardFile());
        const bool refused = hostile.kind != base::testing::HostileKind::DanglingLink; // a link to nothing is no file
        EXPECT_EQ(defaults.hadUnreadableValues(), refused);
        EXPECT_EQ(defaults.loadStatus().message().find("it was moved to") != std::string::npos, refused)
            << defaults.loadStatus().message();
        defaults.setObject(Value("Light"), "kAppThemeName");
        EXPECT_TRUE(synchronizeAndWait(defaults));

        EXPECT_FALSE(watch.stop()) << "the read blocked on the pipe";
        EXPECT_EQ(file.whatBecameOfIt(), "");
        EXPECT_EQ(Defaults(standardFile()).stringForKey("kAppThemeName"), "Light") << "the fresh file was written";
    }
}

// The settings file and the widget's shared file are read by one reader: each damaged value
// drops only its own key, and files past the limits are set aside whole without a crash.
TEST_F(DefaultsTest, DamagedValuesDropOnlyTheirOwnKeys)
{
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct Case {
        std::string contents;
        std::vector<std::string> kept;
        const char* problem;
        std::vector<std::string> lost; // the keys that name what was lost
        bool allNamed; // and whether they are all of it
    };
    const Case cases[] = {
        { R"({"kAppThemeName": "Dark", "when": {"$date": "soon"}, "count": 3})", { "count", "kAppThemeName" },
            R"(it holds a malformed "$date" value; left out: when)", { "when" }, true },
        { R"({"kAppThemeName": "Dark", "icon": {"$data": "a"}, "price": {"$decimal": "x"}, "count": 3})",
            { "count", "kAppThemeName" }, R"(it holds a malformed "$data" value; left out: icon, price)",
            { "icon", "price" }, true },
        { "{\"deep\": " + nested(7000) + ", \"kAppThemeName\": \"Dark\"}", { "kAppThemeName" },
            "it is nested deeper than 64 levels; left out: deep", { "deep" }, true },
        // Used to cost every setting after it: valid JSON, one number out of range.
        { R"({"count": 1e400, "kAppThemeName": "Dark"})", { "kAppThemeName" },
            "it holds a number out of range; left out: count", { "count" }, true },
        // Was taken silently, and written back as the smallest integer once counted up.
        { R"({"count": 100000000000000000000000000000, "kAppThemeName": "Dark"})", { "kAppThemeName" },
            "it holds an integer out of range; left out: count", { "count" }, true },
        // A syntax error: what came after it is lost without a name.
        { R"({"kAppThemeName": "Dark", "count": tru)", { "kAppThemeName" }, "it is not valid JSON", {}, false },
        { nested(7000), {}, "it is nested deeper than 64 levels", {}, false },
        { "{\"kAppThemeName\": \"Dark\", \"pad\": \"" + std::string(Defaults::kDefaultLimits.maxBytes, ' ') + "\"}", {},
            "it is larger than 8388608 bytes", {}, false },
    };
    for (const auto& file : { standardFile(), base::Paths::shared() / "group.com.vorlix.tallibo.json" }) {
        for (const auto& c : cases) {
            std::filesystem::remove_all(file.parent_path());
            std::filesystem::create_directories(file.parent_path());
            writeFile(file, c.contents);

            Defaults defaults(file);
            EXPECT_TRUE(defaults.hadUnreadableValues());
            auto message = defaults.loadStatus().message();
            EXPECT_NE(
                message.find("could not be read (" + std::string(c.problem) + "); it was moved to "), std::string::npos)
                << message;
            std::vector<std::string> kept;
            for (const auto& key : { "count", "kAppThemeName" })
                if (defaults.objectForKey(key))
                    kept.push_back(key);
            EXPECT_EQ(kept, c.kept) << c.problem;
            EXPECT_EQ(defaults.lostValues().keys, c.lost) << c.problem;
            EXPECT_EQ(defaults.lostValues().allNamed, c.allNamed) << c.problem;

            ASSERT_TRUE(synchronizeAndWait(defaults));
            Defaults reread(file);
            EXPECT_FALSE(reread.hadUnreadableValues()) << "the file written back is whole";
            EXPECT_EQ(reread.stringForKey("kAppThemeName").has_value(), !c.kept.empty());
        }
    }
}

TEST_F(DefaultsTest, FileCorruptedUnderALiveObjectLosesNothingItHeld)
{
    Defaults defaults(standardFile());
    defaults.setObject("Dark", "kAppThemeName");
    ASSERT_TRUE(synchronizeAndWait(defaults));

    writeFile(standardFile(), "{ garbage");
    EXPECT_EQ(defaults.stringForKey("kAppThemeName"), "Dark");
    EXPECT_FALSE(defaults.loadStatus().isOk());
    // A second corrupt copy in the same second gets its own name.
    writeFile(standardFile(), "more garbage");
    EXPECT_EQ(defaults.stringForKey("kAppThemeName"), "Dark");
    EXPECT_EQ(listing(base::Paths::preferences()),
        "standard.json.corrupt-20260115-120000 standard.json.corrupt-20260115-120000-2 standard.json.lock");

    ASSERT_TRUE(synchronizeAndWait(defaults));
    EXPECT_EQ(Defaults(standardFile()).stringForKey("kAppThemeName"), "Dark");
}

TEST_F(DefaultsTest, SynchronizeReportsAFileThatCannotBeWritten)
{
    auto folder = base::Paths::home() / "gone";
    Defaults defaults(folder / "standard.json");
    defaults.setInteger(1, "count");
    EXPECT_FALSE(synchronizeAndWait(defaults));
    EXPECT_EQ(defaults.integerForKey("count"), 1) << "the change is kept in memory";

    std::filesystem::create_directories(folder);
    EXPECT_TRUE(synchronizeAndWait(defaults));
    EXPECT_EQ(Defaults(folder / "standard.json").integerForKey("count"), 1);
    auto logText = readFile(base::Paths::logs() / std::string(base::Log::fileName()));
    EXPECT_NE(logText.find("Could not save the settings " + (folder / "standard.json").string()), std::string::npos);
}

TEST_F(DefaultsTest, OwnedObjectWritesPendingChangesWhenDestroyed)
{
    {
        Defaults defaults(standardFile());
        defaults.setInteger(3, "count");
    }
    EXPECT_EQ(Defaults(standardFile()).integerForKey("count"), 3);
}

TEST_F(DefaultsTest, StandardAndSuitesAreSharedObjectsOnTheirOwnFiles)
{
    auto& standard = Defaults::standard();
    auto& suite = Defaults::suite("group.com.vorlix.tallibo");
    EXPECT_EQ(&standard, &Defaults::standard());
    EXPECT_EQ(&suite, &Defaults::suite("group.com.vorlix.tallibo"));
    EXPECT_NE(&suite, &Defaults::suite("other"));
    EXPECT_EQ(standard.file(), base::Paths::home() / "Preferences" / "standard.json");
    EXPECT_EQ(suite.file(), base::Paths::home() / "Shared" / "group.com.vorlix.tallibo.json");

    suite.setObject(Value::Dictionary { { "15/01/2026", Value::Array { Value::Data { 1, 2 } } } }, "todayExpenseDict");
    ASSERT_TRUE(synchronizeAndWait(suite));
    EXPECT_EQ(standard.objectForKey("todayExpenseDict"), std::nullopt);
    // What the widget does: its own object on the suite's file.
    Defaults widget(suite.file());
    auto today = widget.dictionaryForKey("todayExpenseDict");
    ASSERT_TRUE(today);
    EXPECT_EQ(today->at("15/01/2026"), (Value::Array { Value::Data { 1, 2 } }));

    // A suite name never leads out of the shared folder.
    for (const char* name : { "../standard", "..", "a/b", "" })
        EXPECT_EQ(Defaults::suite(name).file().parent_path(), base::Paths::shared()) << name;
}

TEST_F(DefaultsTest, ConcurrentWritersOnOneFileLoseNoKeys)
{
    // Two objects on one file (as the app and the widget), each used from two threads.
    Defaults first(standardFile());
    Defaults second(standardFile());
    constexpr int kKeysPerThread = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            Defaults& defaults = t % 2 ? first : second;
            for (int i = 0; i < kKeysPerThread; ++i) {
                defaults.setInteger(i, "t" + std::to_string(t) + "-" + std::to_string(i));
                EXPECT_TRUE(defaults.synchronize());
                (void)defaults.integerForKey("t0-0");
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE(Defaults::waitForWrites(kWriteBound));

    auto stored = Value::fromJSON(readFile(standardFile()));
    ASSERT_TRUE(stored && stored->dictionary());
    EXPECT_EQ(stored->dictionary()->size(), 4u * kKeysPerThread);
    EXPECT_EQ(first.integerForKey("t2-24"), 24);
}

} // namespace
