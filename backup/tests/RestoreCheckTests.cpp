#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/ValidText.h"

#include "backup/RestoreBackedUpData.h"
#include "backup/detail/BackupCheck.h"
#include "backup/tests/BackupTestSupport.h"
#include "backup/tests/ZipTestSupport.h"

namespace {

using backuptest::dump;
using backuptest::kDay;
using backuptest::kNow;

const char* const kLargest = "99999999999999999999999999999999999999"; // 38 digits

class RestoreCheckTest : public backuptest::LiveStoreTest {
protected:
    // An archive of another store made by `fill`; `edit`, when given, is SQL that a separate
    // program runs on the store file first (damage our own API cannot make).
    std::filesystem::path archiveOf(
        const std::string& name, const std::function<void(data::Context&)>& fill, const std::string& edit = {})
    {
        const auto folder = base::Paths::home() / name;
        {
            auto other = backuptest::openStore(folder / "PurseApp.sqlite");
            fill(*other);
            EXPECT_TRUE(other->save().isOk()) << name;
            EXPECT_TRUE(other->store()->copySnapshot(folder / "copy.sqlite", data::Overwrite::Yes).isOk());
        }
        if (!edit.empty()) {
            const std::string command = "python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); "
                                        "c.executescript(sys.argv[2]); c.commit()' '"
                + (folder / "copy.sqlite").string() + "' '" + edit + "'";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        }
        auto path = folder / "backup.tbk";
        backuptest::makeZip(path, { { "BPurseApp.sqlite", backuptest::readBytes(folder / "copy.sqlite") } });
        return path;
    }
};

// The merge used to take damaged backups as they came: accounts sharing an id collapsed into one,
// rows without an account became orphans no screen shows, and two 38-digit amounts made a total
// that showed 0 (and "NaN" in the CSV). Each is refused with its reason, the live store as it was.
TEST_F(RestoreCheckTest, DamagedBackupsAreRefusedWithTheirReason)
{
    auto home = account(*context, "Home", "H");
    transaction(*context, "Income", home, kLargest, "Pay", kNow - kDay, "big");
    ASSERT_TRUE(context->save().isOk());
    struct Case {
        const char* name;
        std::function<void(data::Context&)> fill;
        std::string edit;
        const char* reason;
    };
    const std::vector<Case> cases = {
        { "shared account id",
            [](data::Context& in) {
                account(in, "One", "S");
                account(in, "Two", "S");
            },
            {}, "two accounts of the backup share the id \"S\"" },
        { "expense without account",
            [](data::Context& in) {
                account(in, "Trip", "T");
                transaction(in, "Expense", nullptr, "5", "Food", kNow, "lost");
            },
            {}, "a row of Expense (stamp \"lost\") has no account" },
        { "income whose account is not there",
            [](data::Context& in) { transaction(in, "Income", account(in, "Trip", "T"), "5", "Gift", kNow, "gone"); },
            "UPDATE Income SET account = 999", "a row of Income (stamp \"gone\") has no account" },
        { "income without amount",
            [](data::Context& in) { transaction(in, "Income", account(in, "Trip", "T"), "5", "Gift", kNow, "odd"); },
            "UPDATE Income SET amount = NULL", "a row of Income (stamp \"odd\") has no amount" },
        // A date that is not a number used to be read as 1 January 1970 and counted in the
        // account's total.
        { "expense dated by a word",
            [](data::Context& in) { transaction(in, "Expense", account(in, "Trip", "T"), "5", "Food", kNow, "word"); },
            "UPDATE Expense SET date = char(121, 101, 115, 116, 101, 114, 100, 97, 121)", // 'yesterday'
            "a row of Expense (stamp \"word\") holds a date that is not a number (date)" },
        // A row without a date used to come in as one: counted in no period and no total, and
        // shown nowhere.
        { "expense without date",
            [](data::Context& in) { transaction(in, "Expense", account(in, "Trip", "T"), "5", "Food", kNow, "none"); },
            "UPDATE Expense SET date = NULL", "a row of Expense (stamp \"none\") has no date (date)" },
        { "income without date",
            [](data::Context& in) { transaction(in, "Income", account(in, "Trip", "T"), "5", "Gift", kNow, "none"); },
            "UPDATE Income SET date = NULL", "a row of Income (stamp \"none\") has no date (date)" },
        { "income dated NaN",
            [](data::Context& in) { transaction(in, "Income", account(in, "Trip", "T"), "5", "Gift", kNow, "nan"); },
            "UPDATE Income SET date = char(78, 97, 78)", // 'NaN'
            "a row of Income (stamp \"nan\") holds a date that is not a number (date)" },
        { "template starting on a word",
            [](data::Context& in) {
                auto rent = in.insertNewObject("RecurringTransactions");
                rent->setValue("amount", backuptest::dec("800"));
                rent->setValue("unixTimeStamp", "t1");
                rent->setValue("startDate", base::Date(kNow));
                rent->setValue("account", account(in, "Trip", "T"));
            },
            "UPDATE RecurringTransactions SET startDate = char(115, 111, 111, 110)", // 'soon'
            "a row of RecurringTransactions (stamp \"t1\") holds a date that is not a number (startDate)" },
        { "template without account",
            [](data::Context& in) {
                auto rent = in.insertNewObject("RecurringTransactions");
                rent->setValue("amount", backuptest::dec("800"));
                rent->setValue("unixTimeStamp", "t1");
            },
            {}, "a row of RecurringTransactions (stamp \"t1\") has no account" },
        { "transfer to nowhere",
            [](data::Context& in) {
                auto transfer = in.insertNewObject("RecurringAccountTransfer");
                transfer->setValue("amount", backuptest::dec("50"));
                transfer->setValue("unixTimeStamp", "x1");
                transfer->setValue("fromAccount", account(in, "Trip", "T"));
            },
            {}, "(stamp \"x1\") has no account (toAccount)" },
        { "two largest amounts in one account",
            [](data::Context& in) {
                auto trip = account(in, "Trip", "T");
                transaction(in, "Expense", trip, kLargest, "A", kNow - kDay, "a");
                transaction(in, "Expense", trip, kLargest, "B", kNow - kDay, "b");
            },
            {}, "the expenses of the backup's account \"Trip\" add up to more than an amount can hold" },
        { "largest amount on top of the live one",
            [](data::Context& in) { transaction(in, "Income", account(in, "Home", "H"), kLargest, "More", kNow, "m"); },
            {}, "the totals of the account \"Home\" would pass the largest amount" },
        { "damage after thousands of sound rows",
            [](data::Context& in) {
                auto trip = account(in, "Trip", "T");
                for (int n = 0; n < 2500; ++n)
                    transaction(in, "Expense", trip, "1", "Food", kNow - kDay, "s" + std::to_string(n));
                transaction(in, "Expense", trip, "5", "Food", kNow, "last");
            },
            "UPDATE Expense SET account = 999 WHERE rowid = (SELECT max(rowid) FROM Expense)",
            "a row of Expense (stamp \"last\") has no account" },
        { "more categories than a table held whole may have", [](data::Context& in) { account(in, "Trip", "T"); },
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i <= 10000) "
            "INSERT INTO ExpenseCategory (name) SELECT char(99) || i FROM n",
            "the backup's ExpenseCategory holds 10001 rows, more than the 10000 such a table may have" },
        // (The store refuses such texts itself: they are put there behind its back.)
        { "comment over the bound",
            [](data::Context& in) { transaction(in, "Expense", account(in, "Trip", "T"), "5", "Food", kNow, "long"); },
            "UPDATE Expense SET comments = replace(hex(zeroblob(32768)), char(48), char(120)) || char(120)",
            "the backup's Expense.comments holds 65537 bytes, more than the 65536 a text may have" },
        { "account name over the bound", [](data::Context& in) { account(in, "Trip", "T"); },
            "UPDATE Account SET name = replace(hex(zeroblob(32768)), char(48), char(110)) || char(110)",
            "the backup's Account.name holds 65537 bytes" },
        // Sound rows in a file that is not a store of ours: only the check of the file sees these.
        { "a trigger of its own", [](data::Context& in) { account(in, "Trip", "T"); },
            "CREATE TRIGGER t AFTER INSERT ON Account BEGIN DELETE FROM Expense; END",
            "it holds the trigger \"t\", which is not ours" },
        { "a table of its own", [](data::Context& in) { account(in, "Trip", "T"); }, "CREATE TABLE Stranger (x)",
            "it holds the table \"Stranger\", which is not ours" },
    };
    const std::string before = dump(*context);
    for (const auto& c : cases) {
        auto status = RestoreBackedUpData::instance().restore(archiveOf(c.name, c.fill, c.edit));
        EXPECT_FALSE(status.isOk()) << c.name;
        EXPECT_NE(status.message().find(c.reason), std::string::npos) << c.name << ": " << status.message();
        EXPECT_EQ(dump(*context), before) << c.name;
    }
    // At the bound itself a text is taken.
    auto fits = archiveOf("fits", [](data::Context& in) {
        transaction(in, "Expense", account(in, "Trip", "T"), "5", "Food", kNow, "long",
            std::string(backup::detail::kMaxTextSize, 'x'));
    });
    auto status = RestoreBackedUpData::instance().restore(fits);
    EXPECT_TRUE(status.isOk()) << status.message();
}

// The texts of every row of the live store that are not valid text (ill-formed UTF-8, a control
// character but a note's tab or line feed), as "Entity.attribute: text" lines.
std::string invalidTexts(data::Context& context)
{
    std::string found;
    for (const auto& entity : context.model().entities()) {
        data::FetchRequest request { entity->name() };
        base::Status error;
        for (const auto& row : context.executeFetchEx(request, error)) {
            for (const auto& attribute : entity->attributes()) {
                const auto value = row->valueForKey(attribute.name);
                const std::string* text = value.text();
                const auto breaks = attribute.name == "comments" ? base::LineBreaks::Keep : base::LineBreaks::Drop;
                // (The start of each text is enough to show what is wrong with it.)
                if (text && base::validText(*text, breaks).changed)
                    found += entity->name() + "." + attribute.name + ": " + base::printableForLog(text->substr(0, 40))
                        + "\n";
            }
        }
    }
    return found;
}

// A backup from elsewhere carried names and notes of bytes that are not UTF-8 (a Latin-1 e acute,
// a UTF-16 mark, an overlong slash, NUL, an escape sequence) into the store as they came, and on
// through the next backup into another home. They come in as valid text: each ill-formed sequence
// one replacement character, control characters gone (a note keeps its lines and tabs), a text
// that grew past the bound cut to it; the user is told once, and a second restore changes nothing.
TEST_F(RestoreCheckTest, NamesAndNotesThatAreNotValidTextComeInValid)
{
    const std::string R = "\xEF\xBF\xBD";
    const std::string nul(1, '\0');
    auto path = archiveOf("not-valid-text", [&](data::Context& in) {
        auto trip = account(in, "Caf\xE9 \xFF\xFE" + nul + "\x1B[2J", "T");
        transaction(in, "Expense", trip, "5", "Food" + nul, kNow, "s1", "one\ttwo\r\nthree \xC0\xAF" + nul + "end");
        transaction(in, "Expense", trip, "6", "Rent", kNow, "s2", std::string(backup::detail::kMaxTextSize, '\xFF'));
        transaction(in, "Income", trip, "7", "Pay \xED\xA0\x80", kNow, "s3", "fine");
    });
    RestoreBackedUpData::Notes notes;
    auto status = RestoreBackedUpData::instance().restore(path, &notes);
    ASSERT_TRUE(status.isOk()) << status.message();
    EXPECT_EQ(invalidTexts(*context), "");
    EXPECT_EQ(notes.repairedTexts, 5u);
    EXPECT_NE(RestoreBackedUpData::repairedTextsMessage(notes.repairedTexts), "");

    struct Expected {
        const char* entity;
        const char* stamp;
        const char* attribute;
        std::string text;
    } expected[] = {
        { "Expense", "s1", "category", "Food" },
        { "Expense", "s1", "comments", "one\ttwo\nthree " + R + R + "end" },
        { "Income", "s3", "category", "Pay " + R + R + R },
        { "Income", "s3", "comments", "fine" },
    };
    for (const auto& e : expected) {
        data::FetchRequest request { e.entity };
        request.setPredicate(data::Predicate::format("unixTimeStamp = %@", { std::string(e.stamp) }));
        base::Status error;
        auto rows = context->executeFetchEx(request, error);
        ASSERT_EQ(rows.size(), 1u) << e.entity << " " << e.stamp;
        EXPECT_EQ(base::printableForLog(rows[0]->text(e.attribute)), base::printableForLog(e.text))
            << e.entity << "." << e.attribute;
    }
    data::FetchRequest accounts { "Account" };
    base::Status error;
    auto rows = context->executeFetchEx(accounts, error);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(base::printableForLog(rows[0]->text("name")), base::printableForLog("Caf" + R + " " + R + R + "[2J"));
    data::FetchRequest rent { "Expense" };
    rent.setPredicate(data::Predicate::format("unixTimeStamp = %@", { std::string("s2") }));
    auto long_ = context->executeFetchEx(rent, error);
    ASSERT_EQ(long_.size(), 1u);
    EXPECT_EQ(long_[0]->text("comments").size(), backup::detail::kMaxTextSize / 3 * 3)
        << "three bytes for each byte that was replaced, cut to the bound between two characters";

    const auto before = dump(*context);
    RestoreBackedUpData::Notes again;
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path, &again).isOk());
    EXPECT_EQ(dump(*context), before) << "restored again";
}

// A row dated +Infinity was taken by the restore and counted in no total. A date outside the
// years 1900 to 2200, in any dated column of any table, marks the backup damaged and says where;
// the years' own ends are taken.
TEST_F(RestoreCheckTest, DatesOutsideTheYears1900To2200AreRefused)
{
    auto home = account(*context, "Home", "H");
    transaction(*context, "Expense", home, "3", "Tea", kNow - kDay, "tea");
    ASSERT_TRUE(context->save().isOk());
    const auto expense
        = [](data::Context& in) { transaction(in, "Expense", account(in, "Trip", "T"), "5", "Food", kNow, "odd"); };
    const auto rent = [](data::Context& in) {
        auto row = in.insertNewObject("RecurringTransactions");
        row->setValue("amount", backuptest::dec("800"));
        row->setValue("unixTimeStamp", "rent");
        row->setValue("startDate", base::Date(kNow));
        row->setValue("account", account(in, "Trip", "T"));
    };
    struct Case {
        const char* name;
        std::function<void(data::Context&)> fill;
        std::string edit;
        const char* reason; // nullptr: the backup is taken
    };
    const std::vector<Case> cases = {
        { "expense dated +Infinity", expense, "UPDATE Expense SET date = 9e999",
            "a row of Expense (stamp \"odd\") is dated outside the years 1900 to 2200 (date)" },
        { "expense dated -Infinity", expense, "UPDATE Expense SET date = -9e999", "(stamp \"odd\") is dated outside" },
        { "expense created in 1899", expense, "UPDATE Expense SET creationDate = -2209075201",
            "(stamp \"odd\") is dated outside the years 1900 to 2200 (creationDate)" },
        { "expense dated 2201-01-02", expense, "UPDATE Expense SET date = 7289740800",
            "(stamp \"odd\") is dated outside" },
        { "income dated in the year 40000",
            [](data::Context& in) { transaction(in, "Income", account(in, "Trip", "T"), "5", "Pay", kNow, "far"); },
            "UPDATE Income SET date = 1.2e12", "a row of Income (stamp \"far\") is dated outside" },
        { "template starting at +Infinity", rent, "UPDATE RecurringTransactions SET startDate = 9e999",
            "a row of RecurringTransactions (stamp \"rent\") is dated outside the years 1900 to 2200 (startDate)" },
        { "account created at -Infinity", [](data::Context& in) { account(in, "Trip", "T"); },
            "UPDATE Account SET creationDate = -9e999", "is dated outside the years 1900 to 2200 (creationDate)" },
        { "expense on the first day of 1900", expense, "UPDATE Expense SET date = -2208988800", nullptr },
        { "expense on the last day of 2200", expense, "UPDATE Expense SET date = 7289654399", nullptr },
    };
    for (const auto& c : cases) {
        const std::string before = dump(*context);
        auto status = RestoreBackedUpData::instance().restore(archiveOf(c.name, c.fill, c.edit));
        if (!c.reason) {
            EXPECT_TRUE(status.isOk()) << c.name << ": " << status.message();
            continue;
        }
        EXPECT_FALSE(status.isOk()) << c.name;
        EXPECT_NE(status.message().find("the backup is damaged"), std::string::npos)
            << c.name << ": " << status.message();
        EXPECT_NE(status.message().find(c.reason), std::string::npos) << c.name << ": " << status.message();
        EXPECT_EQ(dump(*context), before) << c.name;
    }
}

// Used to go wrong: a note the app took (204,800 bytes) went into the backup, and restoring that
// backup, on a fresh home or the same one, was refused whole. A backup is checked by the restore's
// own rules before it is written: one that a restore would refuse is not made, no archive is left
// and the reason names the row; a text at the bound goes into a backup that restores anywhere.
TEST_F(RestoreCheckTest, ABackupIsMadeOnlyWhenARestoreWouldTakeIt)
{
    auto home = account(*context, "Home", "H");
    transaction(
        *context, "Expense", home, "5", "Food", kNow - kDay, "note", std::string(PurseAppModel::kMaxTextBytes, 'x'));
    ASSERT_TRUE(context->save().isOk());
    const auto archive = base::Paths::documents() / RestoreBackedUpData::kArchiveName;
    base::Status error;
    auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
    ASSERT_TRUE(bytes) << error.message();
    const auto kept = base::Paths::home() / "kept.tbk";
    std::filesystem::copy_file(archive, kept);
    EXPECT_TRUE(RestoreBackedUpData::instance().restore(kept).isOk()) << "the same home";
    {
        auto fresh = backuptest::openStore(base::Paths::home() / "fresh" / "PurseApp.sqlite");
        StoreContext::set(fresh);
        auto status = RestoreBackedUpData::instance().restore(kept);
        EXPECT_TRUE(status.isOk()) << "a fresh home: " << status.message();
        EXPECT_EQ(countOf(*fresh, "Expense"), 1u);
        StoreContext::set(context);
    }

    // Rows no screen can make any more, put into the live store behind its back.
    struct Case {
        const char* name;
        const char* damage;
        const char* mend;
        const char* reason;
    };
    const Case cases[] = {
        { "a note past the bound", "UPDATE Expense SET comments = replace(hex(zeroblob(102408)), char(48), char(120))",
            "UPDATE Expense SET comments = NULL",
            "the backup's Expense.comments holds 204816 bytes, more than the 65536 a text may have" },
        { "an expense without date", "UPDATE Expense SET date = NULL", "UPDATE Expense SET date = 1700000000",
            "a row of Expense (stamp \"note\") has no date (date)" },
        { "an expense dated +Infinity", "UPDATE Expense SET date = 9e999", "UPDATE Expense SET date = 1700000000",
            "a row of Expense (stamp \"note\") is dated outside the years 1900 to 2200 (date)" },
    };
    auto run = [&](const char* sql) {
        const std::string command = "python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); "
                                    "c.executescript(sys.argv[2]); c.commit()' '"
            + livePath.string() + "' '" + sql + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.damage);
        base::Status refused;
        EXPECT_FALSE(RestoreBackedUpData::instance().generateBackupZipData(refused));
        EXPECT_NE(refused.message().find("a restore would refuse it"), std::string::npos) << refused.message();
        EXPECT_NE(refused.message().find(c.reason), std::string::npos) << refused.message();
        EXPECT_FALSE(std::filesystem::exists(archive));
        EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / RestoreBackedUpData::kUnzippedFolder));
        run(c.mend);
        EXPECT_TRUE(RestoreBackedUpData::instance().generateBackupZipData(error)) << error.message();
    }
}

// The peak resident memory of the process in KiB, counted from the last resetPeakMemory().
long peakMemoryKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A comment of many megabytes packs into a small archive; the restore refuses it without
// merging anything, without reading the comment into memory, and leaves no unpacked copy behind.
TEST_F(RestoreCheckTest, HugeCommentInASmallArchiveIsRefused)
{
    auto path = archiveOf(
        "huge",
        [](data::Context& in) { transaction(in, "Expense", account(in, "Trip", "T"), "5", "Food", kNow, "huge"); },
        "UPDATE Expense SET comments = replace(hex(zeroblob(16777216)), char(48), char(120))");
    ASSERT_LT(std::filesystem::file_size(path), 512u << 10);
    const std::string before = dump(*context);
    resetPeakMemory();
    const long memoryBefore = peakMemoryKiB();
    auto status = RestoreBackedUpData::instance().restore(path);
    const long memoryUsed = peakMemoryKiB() - memoryBefore;
    EXPECT_FALSE(status.isOk());
    EXPECT_NE(status.message().find("Expense.comments holds 33554432 bytes"), std::string::npos) << status.message();
    EXPECT_LT(memoryUsed, 16 * 1024) << "KiB";
    EXPECT_EQ(dump(*context), before);
    EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / "Unzipped"));
}

// A backup or restore killed half-way leaves its work folder; the next run removes them.
TEST_F(RestoreCheckTest, LeftoverWorkFoldersAreRemoved)
{
    const auto unzipped = base::Paths::documents() / RestoreBackedUpData::kUnzippedFolder;
    for (const char* folder : { "work-AAAAAA", "work-BBBBBB" }) {
        std::filesystem::create_directories(unzipped / folder);
        backuptest::writeBytes(unzipped / folder / "BPurseApp.sqlite", "left over");
    }
    RestoreBackedUpData::instance().removeLeftoverWorkFolders();
    EXPECT_FALSE(std::filesystem::exists(unzipped));
    EXPECT_TRUE(std::filesystem::exists(livePath));
}

} // namespace
