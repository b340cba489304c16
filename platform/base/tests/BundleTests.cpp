#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include <gtest/gtest.h>

#include "platform/base/Bundle.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

void writeFileCreatingFolders(const std::filesystem::path& path, const std::string& contents)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

std::string fileContents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Points the resources folder at a fresh folder inside the test's home.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { useResources("resources"); }
    void TearDown() override { base::Paths::setEnvironment("TALLIBO_RESOURCES", ""); }

    void useResources(const char* name)
    {
        resources = base::testing::testHome() / name;
        std::filesystem::create_directories(resources);
        base::Paths::setEnvironment("TALLIBO_RESOURCES", resources);
    }

    std::filesystem::path resources;
};

using BundleTest = ResourcesTest;

TEST_F(BundleTest, FindsResourcesInTheFolderThenItsSubfoldersInNameOrder)
{
    writeFileCreatingFolders(resources / "theme_colors.json", "{}");
    writeFileCreatingFolders(resources / "sounds" / "click.wav", "");
    writeFileCreatingFolders(resources / "images" / "icon.png", "images");
    writeFileCreatingFolders(resources / "zzz" / "icon.png", "zzz");
    writeFileCreatingFolders(resources / "icon.png", "top");
    writeFileCreatingFolders(resources / "zzz" / "only.png", "");
    writeFileCreatingFolders(resources / "interfaces" / "RootViewCtrl.json", "{}");
    std::filesystem::create_directories(resources / "folder.json"); // a folder is no resource

    struct Case {
        const char* name;
        const char* type;
        std::optional<std::filesystem::path> found;
    };
    const Case cases[] = {
        { "theme_colors", "json", resources / "theme_colors.json" },
        { "theme_colors", ".json", resources / "theme_colors.json" },
        { "theme_colors.json", "", resources / "theme_colors.json" },
        { "click", "wav", resources / "sounds" / "click.wav" },
        { "icon", "png", resources / "icon.png" },
        { "only", "png", resources / "zzz" / "only.png" },
        { "interfaces/RootViewCtrl", "json", resources / "interfaces" / "RootViewCtrl.json" },
        { "theme_colors", "txt", std::nullopt },
        { "missing", "wav", std::nullopt },
        { "folder", "json", std::nullopt },
        { "", "json", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::Bundle::pathForResource(c.name, c.type), c.found) << c.name << " " << c.type;

    std::filesystem::remove(resources / "icon.png");
    EXPECT_EQ(base::Bundle::pathForResource("icon", "png"), resources / "images" / "icon.png");
}

TEST_F(BundleTest, NamesThatLeadOutsideTheResourcesFindNothing)
{
    writeFileCreatingFolders(base::testing::testHome() / "secret.json", "{}");
    writeFileCreatingFolders(resources / "images" / "x.png", "");
    for (const char* name : { "../secret", "images/../../secret", "/etc/hostname", ".." })
        EXPECT_EQ(base::Bundle::pathForResource(name, "json"), std::nullopt) << name;
    EXPECT_EQ(base::Bundle::pathForResource("x", "/../../secret.json"), std::nullopt);
}

TEST(Bundle, VersionMatchesTheProjectVersion)
{
    auto cmakeLists = base::testing::sourceFolder() / "CMakeLists.txt";
    std::smatch match;
    auto text = fileContents(cmakeLists);
    ASSERT_TRUE(std::regex_search(text, match, std::regex(R"(project\(\w+ VERSION ([0-9.]+))"))) << cmakeLists;
    EXPECT_EQ(base::Bundle::shortVersion(), match[1].str());
    EXPECT_EQ(base::Bundle::bundleVersion(), match[1].str());
}

using LocalizationTest = ResourcesTest;

TEST_F(LocalizationTest, TextsComeFromTheTableOrStayEnglish)
{
    EXPECT_EQ(base::L("Expense"), "Expense") << "no table at all";

    useResources("translated");
    writeFileCreatingFolders(resources / "Localizable.json",
        R"({"Expense": "Dépense", "Income": "Revenu", "v %@": "version %@", "Broken": 5})");
    const std::pair<const char*, const char*> cases[] = {
        { "Expense", "Dépense" },
        { "v %@", "version %@" },
        { "Transfer", "Transfer" }, // not in the table
        { "Broken", "Broken" }, // not a text in the table
        { "", "" },
    };
    for (const auto& [english, shown] : cases)
        EXPECT_EQ(base::L(english), shown) << english;
}

// Values go into a text in one pass: the hand-written fills this replaced searched the text again
// after each value, so a name holding "%2" took the next value in its own middle.
TEST(FilledText, PlaceholdersTakeTheirValuesOnce)
{
    struct Case {
        const char* why;
        const char* text;
        std::initializer_list<std::string_view> values;
        const char* expected;
    };
    const Case cases[] = {
        { "one in turn", "v %@", { "1.2" }, "v 1.2" },
        { "several in turn", "%@ Backup - %@", { "Tallibo", "3/1/27" }, "Tallibo Backup - 3/1/27" },
        { "by number", "\"%1\" could not be opened: %2.", { "a.tbk", "it is damaged" },
            "\"a.tbk\" could not be opened: it is damaged." },
        { "by number, reordered", "%2 : \"%1\"", { "a.tbk", "damaged" }, "damaged : \"a.tbk\"" },
        { "a number used twice", "%1 or %1", { "x" }, "x or x" },
        { "a value holding a numbered mark", "(%1) moved to %2", { "bad %2 line", "/tmp/c.ics" },
            "(bad %2 line) moved to /tmp/c.ics" },
        { "a value holding the mark in turn", "%@ and %@", { "%@", "x" }, "%@ and x" },
        { "fewer values than marks", "%@ of %@", { "one" }, "one of %@" },
        { "a number beyond the values", "%1 of %3", { "a", "b" }, "a of %3" },
        { "no placeholder", "100% sure", { "x" }, "100% sure" },
        { "a mark at the end", "50%", { "x" }, "50%" },
        { "a percent sign before a mark", "%%@", { "x" }, "%x" },
        { "%0 is no placeholder", "%0%1", { "a" }, "%0a" },
        { "other text", "Währung %@ €", { "£" }, "Währung £ €" },
        { "empty", "", { "x" }, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::filled(c.text, c.values), c.expected) << c.why;
}

TEST_F(LocalizationTest, TextsAreTranslatedThenFilled)
{
    useResources("filled");
    writeFileCreatingFolders(
        resources / "Localizable.json", R"({"v %@": "version %@", "%1 was moved to %2": "Nach %2 verschoben: %1"})");
    EXPECT_EQ(base::L("v %@", { "2.0" }), "version 2.0");
    EXPECT_EQ(base::L("%1 was moved to %2", { "a.ics", "/tmp" }), "Nach /tmp verschoben: a.ics");
    EXPECT_EQ(base::L("Not in the table: %@", { "x" }), "Not in the table: x");
}

TEST_F(LocalizationTest, UnreadableTableLeavesTextsInEnglishAndIsLogged)
{
    base::Log::setEchoesToStandardError(false);
    useResources("corrupt");
    writeFileCreatingFolders(resources / "Localizable.json", R"({"Expense": "Dépense")");
    EXPECT_EQ(base::L("Expense"), "Expense");
    EXPECT_EQ(base::L("Income"), "Income");
    base::Log::setEchoesToStandardError(true);

    auto logText = fileContents(base::Paths::logs() / std::string(base::Log::fileName()));
    EXPECT_NE(logText.find("The text table " + (resources / "Localizable.json").string() + " is not a JSON object"),
        std::string::npos);
    EXPECT_EQ(logText.find("is not a JSON object", logText.find("is not a JSON object") + 1), std::string::npos)
        << "logged once, not on every lookup";
}

} // namespace
