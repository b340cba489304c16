#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/Calendar.h"

#include "backup/RestoreBackedUpData.h"
#include "backup/tests/BackupTestSupport.h"
#include "backup/tests/ZipTestSupport.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/RecurringTemplateStore.h"
#include "store/RepeatType.h"
#include "store/RowStamps.h"

namespace {

using backuptest::dump;
using backuptest::kDay;
using backuptest::kNow;
using backuptest::LiveStoreTest;

// Accounts with their cached totals and their rows, one line per account:
// "H House EUR +100/-12.5: E 12.5 Food s1; I 100 Pay s2".
std::string render(data::Context& context)
{
    data::FetchRequest request { "Account" };
    request.setSortDescriptors({ { "accountId", true } });
    base::Status error;
    std::string text;
    for (const auto& account : context.executeFetchEx(request, error)) {
        text += account->text("accountId") + " " + account->text("name") + " " + account->text("currencyCode") + " +"
            + account->decimal("totalIncome").toString() + "/-" + account->decimal("totalExpense").toString() + ":";
        std::vector<std::string> rows;
        for (const char* entity : { "Income", "Expense" }) {
            data::FetchRequest rowsRequest { entity };
            rowsRequest.setPredicate(data::Predicate::format("account = %@", { account }));
            for (const auto& row : context.executeFetchEx(rowsRequest, error)) {
                auto recurring = row->object("recurring");
                rows.push_back(std::string(1, entity[0]) + " " + row->decimal("amount").toString() + " "
                    + row->text("category") + " " + row->text("unixTimeStamp")
                    + (recurring ? " <" + recurring->text("unixTimeStamp") + ">" : ""));
            }
        }
        std::sort(rows.begin(), rows.end());
        for (std::size_t i = 0; i < rows.size(); ++i)
            text += (i ? "; " : " ") + rows[i];
        text += "\n";
    }
    return text;
}

std::shared_ptr<data::Object> accountWithId(data::Context& context, const std::string& accountId)
{
    data::FetchRequest request { "Account" };
    request.setPredicate(data::Predicate::format("accountId = %@", { accountId }));
    base::Status error;
    auto rows = context.executeFetchEx(request, error);
    return rows.empty() ? nullptr : rows.front();
}

class RestoreMergeTest : public LiveStoreTest {
protected:
    // Backs the app context up and keeps the archive under `name` in Documents.
    std::filesystem::path backUp(const std::string& name = "saved.tbk")
    {
        base::Status error;
        auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
        EXPECT_TRUE(bytes) << error.message();
        auto path = base::Paths::documents() / name;
        backuptest::writeBytes(path,
            std::string(bytes ? bytes->begin() : std::vector<std::uint8_t>().begin(),
                bytes ? bytes->end() : std::vector<std::uint8_t>().end()));
        return path;
    }

    // Backs up another store, made by `fill`, as if it were the app's on another device.
    std::filesystem::path backUpOtherStore(const std::function<void(data::Context&)>& fill)
    {
        auto other = backuptest::openStore(base::Paths::home() / "other" / "PurseApp.sqlite");
        fill(*other);
        EXPECT_TRUE(other->save().isOk());
        StoreContext::set(other);
        auto path = backUp("other.tbk");
        StoreContext::set(context);
        return path;
    }

    // A store with every kind of row.
    void fillEveryTable(data::Context& in)
    {
        auto home = account(in, "Home", "H");
        auto bank = account(in, "Bank", "B");
        auto rent = in.insertNewObject("RecurringTransactions");
        rent->setValue("transactionType", "Expense");
        rent->setValue("amount", backuptest::dec("800"));
        rent->setValue("category", "Rent");
        rent->setValue("startDate", base::Date(kNow - 60 * kDay));
        rent->setValue("recurringType", "Monthly");
        rent->setValue("lastReccurDate", base::Date(kNow - 30 * kDay));
        rent->setValue("unixTimeStamp", "t1");
        rent->setValue("account", home);
        transaction(in, "Expense", home, "800", "Rent", kNow - 30 * kDay, "g1")->setValue("recurring", rent);
        transaction(in, "Expense", home, "12.50", "Food", kNow - kDay, "s1", "Lunch, \"quick\"");
        transaction(in, "Income", bank, "2500", "Salary", kNow - 2 * kDay, "s2");
        auto transfer = in.insertNewObject("RecurringAccountTransfer");
        transfer->setValue("amount", backuptest::dec("50"));
        transfer->setValue("startDate", base::Date(kNow));
        transfer->setValue("unixTimeStamp", "x1");
        transfer->setValue("fromAccount", home);
        transfer->setValue("toAccount", bank);
        for (const char* entity : { "ExpenseCategory", "IncomeCategory" }) {
            auto category = in.insertNewObject(entity);
            category->setValue("name", "Food");
            category->setValue("unixTimeStamp", "100");
        }
        auto counter = in.insertNewObject("FrequentExpenseCategoryRecord");
        counter->setValue("name", "Food");
        counter->setValue("count", 3);
        for (const auto& [id, index] : { std::pair { "H", 1 }, std::pair { "B", 2 } }) {
            auto order = in.insertNewObject("AccountOrderRecord");
            order->setValue("accountId", id);
            order->setValue("index", index);
            order->setValue("modifiedDate", "1700000000");
        }
        in.insertNewObject("UserDetails")->setValue("GDocUsername", "me");
    }
};

TEST_F(RestoreMergeTest, ArchiveHoldsTheSnapshotAndTwoEmptyMembersInOrder)
{
    fillEveryTable(*context);
    ASSERT_TRUE(context->save().isOk());
    auto path = backUp();
    auto members = backuptest::listZip(base::Paths::documents() / RestoreBackedUpData::kArchiveName);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_TRUE(members[0].starts_with("BPurseApp.sqlite:")) << members[0];
    EXPECT_EQ(members[1], "BPurseApp.sqlite-shm:0");
    EXPECT_EQ(members[2], "BPurseApp.sqlite-wal:0");
    EXPECT_EQ(backuptest::readBytes(path), backuptest::readBytes(base::Paths::documents() / "TalliboBackup.tbk"));

    // The member is a store on its own, holding what was committed.
    auto copyPath = base::Paths::home() / "check" / "BPurseApp.sqlite";
    std::filesystem::create_directories(copyPath.parent_path());
    backuptest::writeBytes(copyPath, backuptest::readMember(path, "BPurseApp.sqlite"));
    ASSERT_TRUE(data::Store::checkFile(copyPath, *PurseAppModel::model()).isOk());
    auto copy = backuptest::openStore(copyPath);
    EXPECT_EQ(dump(*copy), dump(*context));
}

TEST_F(RestoreMergeTest, RestoringOwnBackupKeepsLaterRowsAndDoublesNothing)
{
    fillEveryTable(*context);
    ASSERT_TRUE(context->save().isOk());
    auto path = backUp();
    auto home = accountWithId(*context, "H");
    transaction(*context, "Expense", home, "4", "Coffee", kNow - 60, "later");
    ASSERT_TRUE(context->save().isOk());
    const std::string before = dump(*context);
    ASSERT_NE(before.find("Coffee"), std::string::npos);

    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    EXPECT_EQ(dump(*context), before);
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    EXPECT_EQ(dump(*context), before);
    // The unpacked files are gone, and their folder with them.
    EXPECT_FALSE(std::filesystem::exists(base::Paths::documents() / "Unzipped"));
}

TEST_F(RestoreMergeTest, MergeJoinsAccountsByIdAndAddsOnlyWhatIsMissing)
{
    auto path = backUpOtherStore([](data::Context& in) {
        // Renamed to "House" in EUR on the other device, after the live copy last changed.
        auto house = account(in, "House", "H", "1700000500");
        transaction(in, "Expense", house, "12.5", "Food", kNow - kDay, "shared");
        transaction(in, "Expense", house, "7", "Taxi", kNow - kDay, "twice");
        transaction(in, "Expense", house, "7", "Taxi", kNow - kDay, "twice");
        transaction(in, "Income", house, "100", "Gift", kNow + kDay, "future");
        house->setValue("currencyCode", "EUR");
        auto trip = account(in, "Trip", "T");
        auto fuel = in.insertNewObject("RecurringTransactions");
        fuel->setValue("amount", backuptest::dec("30"));
        fuel->setValue("category", "Fuel");
        fuel->setValue("unixTimeStamp", "r1");
        fuel->setValue("account", trip);
        transaction(in, "Expense", trip, "30", "Fuel", kNow - 3 * kDay, "gen")->setValue("recurring", fuel);
    });
    auto home = account(*context, "Home", "H", "1700000100");
    home->setValue("totalExpense", backuptest::dec("19.5"));
    home->setValue("totalIncome", backuptest::dec("40"));
    transaction(*context, "Expense", home, "12.50", "Food", kNow - kDay, "shared");
    transaction(*context, "Expense", home, "7", "Taxi", kNow - kDay, "twice");
    transaction(*context, "Income", home, "40", "Refund", kNow - kDay, "liveonly");
    account(*context, "Cash", "C");
    ASSERT_TRUE(context->save().isOk());

    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    // The second taxi ride comes in (the backup has two), the future gift is not in the cached
    // income, and the template comes with its generated row.
    const std::string expected = "C Cash USD +0/-0:\n"
                                 "H House EUR +40/-26.5: E 12.5 Food shared; E 7 Taxi twice; E 7 Taxi twice; "
                                 "I 100 Gift future; I 40 Refund liveonly\n"
                                 "T Trip USD +0/-30: E 30 Fuel gen <r1>\n";
    EXPECT_EQ(render(*context), expected);
    const std::string after = dump(*context);
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    EXPECT_EQ(dump(*context), after);
    EXPECT_EQ(countOf(*context, "RecurringTransactions"), 1u);
}

TEST_F(RestoreMergeTest, OlderRowsNeverWinAndOneDefaultAccountStays)
{
    auto path = backUpOtherStore([](data::Context& in) {
        auto old = account(in, "Old name", "H", "1600000000");
        old->setValue("isDefault", 1);
        account(in, "Other default", "D")->setValue("isDefault", 1);
        auto category = in.insertNewObject("ExpenseCategory");
        category->setValue("name", "Food");
        category->setValue("iconIdx", 7);
        category->setValue("unixTimeStamp", "900"); // newer than the live row: it wins
        auto stale = in.insertNewObject("IncomeCategory");
        stale->setValue("name", "Pay");
        stale->setValue("iconIdx", 7);
        stale->setValue("unixTimeStamp", "50"); // older: the live row stays
        auto counter = in.insertNewObject("FrequentExpenseCategoryRecord");
        counter->setValue("name", "Food");
        counter->setValue("count", 9);
        auto order = in.insertNewObject("AccountOrderRecord");
        order->setValue("accountId", "H");
        order->setValue("index", 5);
        order->setValue("modifiedDate", "1600000000"); // older: the live order stays
    });
    account(*context, "Home", "H", "1700000000")->setValue("isDefault", 1);
    for (const auto& [entity, stamp] :
        { std::pair { "ExpenseCategory", "100" }, std::pair { "IncomeCategory", "100" } }) {
        auto category = context->insertNewObject(entity);
        category->setValue("name", entity[0] == 'E' ? "Food" : "Pay");
        category->setValue("iconIdx", 1);
        category->setValue("unixTimeStamp", stamp);
    }
    auto counter = context->insertNewObject("FrequentExpenseCategoryRecord");
    counter->setValue("name", "Food");
    counter->setValue("count", 2);
    auto order = context->insertNewObject("AccountOrderRecord");
    order->setValue("accountId", "H");
    order->setValue("index", 1);
    order->setValue("modifiedDate", "1700000000");
    ASSERT_TRUE(context->save().isOk());

    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    std::string text;
    for (const char* entity :
        { "Account", "ExpenseCategory", "IncomeCategory", "FrequentExpenseCategoryRecord", "AccountOrderRecord" }) {
        data::FetchRequest request { entity };
        base::Status error;
        for (const auto& row : context->executeFetchEx(request, error)) {
            if (std::string(entity) == "Account")
                text += row->text("name") + " default=" + std::to_string(row->integer("isDefault")) + "; ";
            else if (std::string(entity) == "FrequentExpenseCategoryRecord")
                text += "counter " + row->text("name") + " " + std::to_string(row->integer("count")) + "; ";
            else if (std::string(entity) == "AccountOrderRecord")
                text += "order " + row->text("accountId") + " " + std::to_string(row->integer("index")) + "; ";
            else
                text += std::string(entity) + " " + row->text("name") + " icon "
                    + std::to_string(row->integer("iconIdx")) + "; ";
        }
    }
    EXPECT_EQ(text,
        "Home default=1; Other default default=0; ExpenseCategory Food icon 7; IncomeCategory Pay icon 1; "
        "counter Food 9; order H 1; ");
}

// A backup with its own default account and its own order put its accounts first (its older row
// at position 1 sorted before the user's) and Ctrl+N booked into the restored account. The live
// default stays the one default, the live accounts keep their order ahead, and the accounts the
// backup adds follow in the backup's order.
TEST_F(RestoreMergeTest, LiveDefaultAndOrderStayAheadOfTheBackups)
{
    auto path = backUpOtherStore([](data::Context& in) {
        account(in, "Savings", "S")->setValue("isDefault", 1);
        account(in, "Wallet", "W");
        account(in, "Card", "C");
        account(in, "Bank", "B", "1600000000");
        struct Row {
            const char* accountId;
            int index;
            const char* modifiedDate;
        };
        for (const auto& row : {
                 Row { "W", 1, "1600000000" }, // older than the live rows at positions 1 and 2
                 Row { "S", 2, "1600000000" }, Row { "C", 2, "1650000000" }, // later at one position: after Savings
                 Row { "B", 1, "1800000000" }, // a newer row for a live account: its live place stays
                 Row { "W", 9, "1500000000" }, // an older second row of Wallet: the later one stands
             }) {
            auto order = in.insertNewObject("AccountOrderRecord");
            order->setValue("accountId", row.accountId);
            order->setValue("index", row.index);
            order->setValue("modifiedDate", row.modifiedDate);
        }
    });
    account(*context, "Home", "H")->setValue("isDefault", 1);
    account(*context, "Bank", "B");
    for (const auto& [id, index] : { std::pair { "H", 1 }, std::pair { "B", 2 } }) {
        auto order = context->insertNewObject("AccountOrderRecord");
        order->setValue("accountId", id);
        order->setValue("index", index);
        order->setValue("modifiedDate", "1700000000");
    }
    ASSERT_TRUE(context->save().isOk());

    // The order and the defaults as the store holds them; twice, since a second restore of the
    // same backup must change nothing.
    for (int pass = 1; pass <= 2; ++pass) {
        ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk()) << "restore " << pass;
        data::FetchRequest orders { "AccountOrderRecord" };
        orders.setSortDescriptors({ { "index", true } });
        base::Status error;
        std::string order;
        for (const auto& row : context->executeFetchEx(orders, error))
            order += std::to_string(row->integer("index")) + ":" + row->text("accountId") + " ";
        EXPECT_EQ(order, "1:H 2:B 3:W 4:S 5:C ") << "restore " << pass;
        data::FetchRequest defaults { "Account" };
        defaults.setPredicate(data::Predicate::format("isDefault == 1", {}));
        std::string marked;
        for (const auto& row : context->executeFetchEx(defaults, error))
            marked += row->text("name") + " ";
        EXPECT_EQ(marked, "Home ") << "restore " << pass << ": the accounts marked default";
        ASSERT_TRUE(error.isOk()) << error.message();
        auto chosen = AccountManager().getDefaultAccount();
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->text("accountId"), "H");
    }
}

TEST_F(RestoreMergeTest, OlderMemberNameIsReadToo)
{
    auto path = backUpOtherStore([](data::Context& in) { account(in, "Trip", "T"); });
    auto older = base::Paths::documents() / "older.tbk";
    backuptest::makeZip(older,
        { { "PurseApp.sqlite", backuptest::readMember(path, "BPurseApp.sqlite") }, { "PurseApp.sqlite-shm", "" },
            { "PurseApp.sqlite-wal", "" } });
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(older).isOk());
    EXPECT_EQ(render(*context), "T Trip USD +0/-0:\n");
}

// A backup once merged the whole backup and then reported nothing when the live store could
// not take it; now a failure is answered and nothing of the backup is in the store.
TEST_F(RestoreMergeTest, FailedMergeIsReportedAndChangesNothing)
{
    auto path = backUpOtherStore([](data::Context& in) { account(in, "Trip", "T"); });
    account(*context, "Home", "H");
    ASSERT_TRUE(context->save().isOk());
    const std::string before = dump(*context);
    // Another connection holds the file's write lock, so the merge's writes fail half-way.
    base::Status error;
    auto writer = data::Store::open(livePath, PurseAppModel::model(), error);
    ASSERT_TRUE(writer) << error.message();
    auto blocker = data::Context::make(writer);
    account(*blocker, "Lock holder", "L"); // an open write transaction on the same file

    auto status = RestoreBackedUpData::instance().restore(path);
    EXPECT_FALSE(status.isOk());
    blocker->rollback();
    EXPECT_EQ(dump(*context), before);
}

TEST_F(RestoreMergeTest, BackupDuringWritesHoldsExactlyTheCommittedRows)
{
    auto home = account(*context, "Home", "H");
    ASSERT_TRUE(context->save().isOk());
    std::atomic<int> committed { 0 };
    std::atomic<bool> stop { false };
    std::thread writer([&] {
        for (int i = 1; !stop && i < 100000; ++i) {
            // Three rows per save, so a torn copy would show a count that is no multiple of 3.
            for (int part = 0; part < 3; ++part)
                transaction(*context, "Expense", home, "1", "Load", kNow - kDay, std::to_string(i * 3 + part));
            ASSERT_TRUE(context->save().isOk());
            committed = i;
        }
    });
    // Stops the writer however the test ends.
    struct StopWriter {
        std::atomic<bool>& stop;
        std::thread& writer;
        ~StopWriter()
        {
            stop = true;
            if (writer.joinable())
                writer.join();
        }
    } stopWriter { stop, writer };
    // True once the writer has made a save after the `seen` ones; false after 20 s without one.
    auto savesAgain = [&](int seen) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (committed == seen) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };
    // The backup is made while the writer is saving: its count moves right before the backup and
    // again right after it, however long a loaded machine leaves its thread without a turn.
    while (committed < 20)
        ASSERT_TRUE(savesAgain(committed)) << "the writer stopped after " << committed << " saves";
    ASSERT_TRUE(savesAgain(committed)) << "the writer stopped before the backup";
    const int atStart = committed;
    auto path = backUp();
    const int atEnd = committed;
    ASSERT_TRUE(savesAgain(atEnd)) << "the writer stopped during the backup";
    stop = true;
    writer.join();

    auto fresh = backuptest::openStore(base::Paths::home() / "fresh" / "PurseApp.sqlite");
    StoreContext::set(fresh);
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    EXPECT_TRUE(data::Store::checkFile(fresh->store()->path(), *PurseAppModel::model()).isOk());
    data::FetchRequest request { "Expense" };
    base::Status error;
    auto rows = fresh->executeFetchEx(request, error);
    ASSERT_EQ(rows.size() % 3, 0u);
    const int saves = static_cast<int>(rows.size() / 3);
    EXPECT_GE(saves, atStart);
    EXPECT_LE(saves, atEnd + 1);
    std::set<int> stamps;
    for (const auto& row : rows)
        stamps.insert(std::stoi(row->text("unixTimeStamp")));
    EXPECT_EQ(stamps.size(), rows.size());
    EXPECT_EQ(*stamps.begin(), 3);
    EXPECT_EQ(*stamps.rbegin(), saves * 3 + 2); // the first `saves` saves, whole, and no other
    StoreContext::set(context);
}

} // namespace

namespace {

// Older backups are byte copies of the open store: the database file, still in WAL mode, and a
// log holding the latest commits (the versions that made them left commits in the log). Both are
// read.
TEST_F(RestoreMergeTest, OlderByteCopyWithItsLogIsRead)
{
    auto other = backuptest::openStore(base::Paths::home() / "device" / "PurseApp.sqlite");
    other->store()->setFoldsCommitsForTesting(false);
    auto trip = account(*other, "Trip", "T");
    transaction(*other, "Expense", trip, "30", "Fuel", kNow - kDay, "f1");
    ASSERT_TRUE(other->save().isOk());
    const auto file = other->store()->path();
    const std::string log = backuptest::readBytes(file.string() + "-wal");
    ASSERT_NE(log.find("Fuel"), std::string::npos);
    ASSERT_EQ(backuptest::readBytes(file).find("Fuel"), std::string::npos); // the row is only in the log
    auto older = base::Paths::documents() / "bytes.tbk";
    backuptest::makeZip(older,
        { { "PurseApp.sqlite", backuptest::readBytes(file) },
            { "PurseApp.sqlite-shm", backuptest::readBytes(file.string() + "-shm") }, { "PurseApp.sqlite-wal", log } });
    auto status = RestoreBackedUpData::instance().restore(older);
    ASSERT_TRUE(status.isOk()) << status.message();
    EXPECT_EQ(render(*context), "T Trip USD +0/-30: E 30 Fuel f1\n");
}

} // namespace

namespace {

// Rows and templates of a restore are matched on their identity.
class RestoreIdentityTest : public RestoreMergeTest {
protected:
    // An archive of another store as a build without identities wrote it: a snapshot of the
    // store whose rows have none.
    std::filesystem::path olderBackupOf(const std::function<void(data::Context&)>& fill)
    {
        const auto folder = base::Paths::home() / "older";
        auto other = backuptest::openStore(folder / "PurseApp.sqlite");
        fill(*other);
        EXPECT_TRUE(other->save().isOk());
        EXPECT_TRUE(other->store()->copySnapshot(folder / "snapshot.sqlite", data::Overwrite::Yes).isOk());
        auto path = base::Paths::documents() / "older.tbk";
        backuptest::makeZip(path, { { "BPurseApp.sqlite", backuptest::readBytes(folder / "snapshot.sqlite") } });
        return path;
    }

    std::shared_ptr<data::Object> rentTemplate(data::Context& in, const std::shared_ptr<data::Object>& owner)
    {
        auto rent = in.insertNewObject("RecurringTransactions");
        rent->setValue("transactionType", "Expense");
        rent->setValue("amount", backuptest::dec("800"));
        rent->setValue("category", "Rent");
        rent->setValue("startDate", base::Date(kNow - 60 * kDay));
        rent->setValue("recurringType", "Monthly");
        rent->setValue("lastReccurDate", base::Date(kNow - 30 * kDay));
        rent->setValue("unixTimeStamp", "t1");
        rent->setValue("account", owner);
        return rent;
    }

    // "Rent 850 [generated 850]": the templates and the rows booked from them.
    std::string templates()
    {
        data::FetchRequest request { "RecurringTransactions" };
        base::Status error;
        std::string text;
        for (const auto& row : context->executeFetchEx(request, error)) {
            text += row->text("category") + " " + row->decimal("amount").toString() + " [";
            for (const auto& booked : row->objects("expense"))
                text += booked->decimal("amount").toString() + " ";
            text += "] ";
        }
        return text;
    }
};

// A template and its booked row edited after the backup used to come back beside their edited
// selves (two templates, two rents a month); the live rows win and restoring stays idempotent.
TEST_F(RestoreIdentityTest, EditedRowsAndTemplatesComeBackOnceAsEdited)
{
    auto home = account(*context, "Home", "H");
    auto rent = rentTemplate(*context, home);
    auto booked = transaction(*context, "Expense", home, "800", "Rent", kNow - 30 * kDay, "g1");
    booked->setValue("recurring", rent);
    auto lunch = transaction(*context, "Expense", home, "12.50", "Food", kNow - kDay, "s1");
    ASSERT_TRUE(context->save().isOk());
    auto path = backUp();
    rent->setValue("amount", backuptest::dec("850"));
    booked->setValue("amount", backuptest::dec("850"));
    lunch->setValue("amount", backuptest::dec("15"));
    lunch->setValue("category", "Dinner");
    ASSERT_TRUE(context->save().isOk());
    const std::string before = dump(*context);

    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    EXPECT_EQ(templates(), "Rent 850 [850 ] ");
    EXPECT_EQ(dump(*context), before);
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    EXPECT_EQ(dump(*context), before);
}

// Backups written before rows had identities are matched on the old fields; rows the live store
// has without identity take the identity of the backup row they match, once.
TEST_F(RestoreIdentityTest, RowsWithoutIdentityAreMatchedOnTheirFields)
{
    auto fill = [this](data::Context& in) {
        auto home = account(in, "Home", "H");
        rentTemplate(in, home);
        transaction(in, "Expense", home, "12.50", "Food", kNow - kDay, "s1");
        transaction(in, "Expense", home, "7", "Taxi", kNow - kDay, "twice");
        transaction(in, "Expense", home, "7", "Taxi", kNow - kDay, "twice");
    };
    auto older = olderBackupOf(fill);
    fill(*context);
    ASSERT_TRUE(context->save().isOk());
    const std::string before = dump(*context);
    ASSERT_EQ(before.find("recordUUID='"), std::string::npos);

    // The older backup: nothing new, nothing doubled, the rows keep having no identity.
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(older).isOk());
    EXPECT_EQ(dump(*context), before);

    // Another store holding the same rows, backed up by this build: its rows have identities,
    // which the live rows of the same fields take.
    auto path = backUpOtherStore(fill);
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    EXPECT_EQ(countOf(*context, "Expense"), 3u);
    EXPECT_EQ(countOf(*context, "RecurringTransactions"), 1u);
    const std::string adopted = dump(*context);
    EXPECT_EQ(adopted.find("recordUUID=null"), std::string::npos) << adopted;
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(older).isOk());
    EXPECT_EQ(dump(*context), adopted);
}

// A restored account whose name another account has (ignoring case) used to come in under the
// same name; it gets the first free "Name (n)", in its order row too, and the restore says so.
TEST_F(RestoreIdentityTest, AccountsComingInUnderATakenNameGetAFreeOne)
{
    auto path = backUpOtherStore([](data::Context& in) {
        account(in, "HOME", "X");
        account(in, "Trip", "T");
        account(in, "Café", "C2");
        auto order = in.insertNewObject("AccountOrderRecord");
        order->setValue("accountId", "X");
        order->setValue("name", "HOME");
        order->setValue("index", 1);
        order->setValue("modifiedDate", "1700000000");
    });
    account(*context, "Home", "H");
    account(*context, "home (2)", "H2");
    account(*context, "CAFÉ", "C");
    ASSERT_TRUE(context->save().isOk());

    RestoreBackedUpData::Notes notes;
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path, &notes).isOk());
    std::string names;
    for (const auto& account : notes.renamedAccounts)
        names += account.name + " -> " + account.newName + "; ";
    EXPECT_EQ(names, "HOME -> HOME (3); Café -> Café (2); ");
    EXPECT_EQ(accountWithId(*context, "X")->text("name"), "HOME (3)");
    EXPECT_EQ(accountWithId(*context, "T")->text("name"), "Trip");
    data::FetchRequest request { "AccountOrderRecord" };
    base::Status error;
    auto orders = context->executeFetchEx(request, error);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]->text("name"), "HOME (3)");
    EXPECT_EQ(RestoreBackedUpData::renamedAccountsMessage(notes.renamedAccounts),
        "The account \"HOME\" was restored as \"HOME (3)\".\nThe account \"Café\" was restored as \"Café (2)\".");
    // Restoring again renames nothing more.
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path, &notes).isOk());
    EXPECT_TRUE(notes.renamedAccounts.empty());
}

// On a fresh install the app makes an empty default account "Home"; restoring a backup whose
// account is also called "Home" left Home at $0.00 and the data in "Home (2)". That account, while
// untouched and empty, gives way to the backup's account of its name, which becomes the default;
// an account the user changed or filled keeps its place, and the backup's comes in renamed.
TEST_F(RestoreIdentityTest, UntouchedSeededAccountGivesWayToTheBackupsAccountOfItsName)
{
    auto path = backUpOtherStore([](data::Context& in) {
        auto home = account(in, "Home", "backup-home");
        transaction(in, "Expense", home, "12.50", "Food", kNow - kDay, "s1");
        auto order = in.insertNewObject("AccountOrderRecord");
        order->setValue("accountId", "backup-home");
        order->setValue("name", "Home");
        order->setValue("index", 1);
        order->setValue("modifiedDate", "1700000000");
    });
    struct Case {
        const char* name;
        std::function<void(data::Context&, const std::shared_ptr<data::Object>&)> use; // what the user did
        bool givesWay;
    };
    const std::vector<Case> cases = {
        { "untouched and empty", [](data::Context&, const std::shared_ptr<data::Object>&) {}, true },
        { "renamed back and forth",
            [](data::Context&, const std::shared_ptr<data::Object>& home) {
                home->setValue("modifiedTime", RowStamps::modifiedTime(base::Date(kNow + 3600)));
            },
            false },
        { "holding an expense",
            [](data::Context& in, const std::shared_ptr<data::Object>& home) {
                transaction(in, "Expense", home, "3", "Tea", kNow - kDay, "tea");
            },
            false },
        { "holding a template",
            [this](data::Context& in, const std::shared_ptr<data::Object>& home) { rentTemplate(in, home); }, false },
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh install's store for each case.
        auto live = backuptest::openStore(base::Paths::home() / ("fresh" + std::to_string(n++)) / "PurseApp.sqlite");
        ASSERT_TRUE(live);
        StoreContext::set(live);
        auto seeded = AccountManager().createDefaultHomeAccount();
        ASSERT_TRUE(seeded) << c.name;
        auto order = live->insertNewObject("AccountOrderRecord");
        order->setValue("accountId", seeded->text("accountId"));
        order->setValue("name", "Home");
        order->setValue("index", 1);
        order->setValue("modifiedDate", seeded->text("modifiedTime"));
        c.use(*live, seeded);
        ASSERT_TRUE(live->save().isOk()) << c.name;
        const std::string seededId = seeded->text("accountId");
        seeded.reset();

        RestoreBackedUpData::Notes notes;
        ASSERT_TRUE(RestoreBackedUpData::instance().restore(path, &notes).isOk()) << c.name;
        data::FetchRequest request { "Account" };
        base::Status error;
        std::vector<std::string> accounts;
        for (const auto& row : live->executeFetchEx(request, error))
            accounts.push_back(row->text("name") + (row->integer("isDefault") == 1 ? " (default)" : "")
                + (row->text("accountId") == seededId ? " seeded" : " backup"));
        std::sort(accounts.begin(), accounts.end());
        data::FetchRequest orders { "AccountOrderRecord" };
        std::size_t orderRows = live->executeFetchEx(orders, error).size();
        if (c.givesWay) {
            EXPECT_EQ(accounts, (std::vector<std::string> { "Home (default) backup" })) << c.name;
            EXPECT_TRUE(notes.renamedAccounts.empty()) << c.name;
            EXPECT_EQ(orderRows, 1u) << c.name << ": the seeded account's place in the order went with it";
            EXPECT_EQ(accountWithId(*live, "backup-home")->decimal("totalExpense").toString(), "12.5") << c.name;
        } else {
            EXPECT_EQ(accounts, (std::vector<std::string> { "Home (2) backup", "Home (default) seeded" })) << c.name;
            EXPECT_EQ(notes.renamedAccounts.size(), 1u) << c.name;
            EXPECT_EQ(orderRows, 2u) << c.name;
        }
        StoreContext::set(context);
    }
}

// The backup's "Home" that takes the place of the untouched seeded one stands where that one
// stood in the order, ahead of the accounts the user added since, not after them.
TEST_F(RestoreIdentityTest, AccountTakingTheSeededAccountsPlaceKeepsItsPlaceInTheOrder)
{
    auto path = backUpOtherStore([](data::Context& in) {
        account(in, "Home", "backup-home");
        auto order = in.insertNewObject("AccountOrderRecord");
        order->setValue("accountId", "backup-home");
        order->setValue("name", "Home");
        order->setValue("index", 1);
        order->setValue("modifiedDate", "1700000000");
    });
    auto seeded = AccountManager().createDefaultHomeAccount();
    ASSERT_TRUE(seeded);
    account(*context, "Bank", "B");
    for (const auto& [id, index] : { std::pair { seeded->text("accountId"), 1 }, std::pair { std::string("B"), 2 } }) {
        auto order = context->insertNewObject("AccountOrderRecord");
        order->setValue("accountId", id);
        order->setValue("index", index);
        order->setValue("modifiedDate", seeded->text("modifiedTime"));
    }
    ASSERT_TRUE(context->save().isOk());
    seeded.reset();

    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    data::FetchRequest orders { "AccountOrderRecord" };
    orders.setSortDescriptors({ { "index", true } });
    base::Status error;
    std::string order;
    for (const auto& row : context->executeFetchEx(orders, error))
        order += std::to_string(row->integer("index")) + ":" + row->text("accountId") + " ";
    EXPECT_EQ(order, "1:backup-home 2:B ");
    EXPECT_EQ(accountWithId(*context, "backup-home")->integer("isDefault"), 1);
}

// Restored rows were counted in the cached totals when dated before now, so an income later today
// was left out; the store's rule counts everything before the start of tomorrow.
TEST_F(RestoreIdentityTest, RestoredRowsAreCountedBeforeTheStartOfTomorrow)
{
    const double startOfTomorrow = base::Calendar().date(2026, 1, 16, 0, 0).timeIntervalSince1970();
    ASSERT_GT(startOfTomorrow, kNow);
    ASSERT_LT(startOfTomorrow - kNow, kDay);
    auto path = backUpOtherStore([&](data::Context& in) {
        auto home = account(in, "Home", "H");
        transaction(in, "Income", home, "5", "Earlier today", kNow - 60, "a");
        transaction(in, "Income", home, "10", "Later today", startOfTomorrow - 60, "b");
        transaction(in, "Income", home, "100", "Tomorrow", startOfTomorrow + 600, "c");
        transaction(in, "Expense", home, "3", "Tonight", startOfTomorrow - 1, "d");
    });
    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    auto home = accountWithId(*context, "H");
    EXPECT_EQ(home->decimal("totalIncome").toString(), "15");
    EXPECT_EQ(home->decimal("totalExpense").toString(), "3");
}

// The merge used to leave the order with ties ("Bank=1 Home=1 Home=2 Trip=2"); it renumbers
// 1..n in the same save, by position and older writes first.
TEST_F(RestoreIdentityTest, AccountOrderIsOneToNAfterTheMerge)
{
    auto order = [](data::Context& in, const char* id, int index, const char* modified) {
        auto row = in.insertNewObject("AccountOrderRecord");
        row->setValue("accountId", id);
        row->setValue("name", id);
        row->setValue("index", index);
        row->setValue("modifiedDate", modified);
    };
    auto path = backUpOtherStore([&](data::Context& in) {
        account(in, "Home2", "Home2");
        account(in, "Trip", "Trip");
        order(in, "Home2", 2, "1700000100");
        order(in, "Trip", 2, "1700000200");
    });
    account(*context, "Bank", "Bank");
    account(*context, "Home", "Home");
    order(*context, "Bank", 1, "1700000000");
    order(*context, "Home", 1, "1700000050");
    ASSERT_TRUE(context->save().isOk());

    ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
    data::FetchRequest request { "AccountOrderRecord" };
    request.setSortDescriptors({ { "index", true } });
    base::Status error;
    std::string text;
    for (const auto& row : context->executeFetchEx(request, error))
        text += row->text("accountId") + "=" + std::to_string(row->integer("index")) + " ";
    EXPECT_EQ(text, "Bank=1 Home=2 Home2=3 Trip=4 ");
}

// Restoring one's own backup after editing a repeating expense used to double its occurrences:
// the edit books the rows after now again under new identities, so the backup's old rows looked
// missing and came back beside them (two rents in February). A series the live store holds stays
// as it is; one it no longer holds still comes back whole.
TEST_F(RestoreIdentityTest, OwnBackupAddsNoRowToASeriesTheLiveStoreHolds)
{
    // Each series: one occurrence booked in the past, two booked ahead (after now).
    const std::vector<double> days = { -14, 17, 45 };
    auto book = [&](const std::shared_ptr<data::Object>& rent, const char* amount, double day) {
        EXPECT_TRUE(ExpenseControl().addNewExpenseWithAmount(
            backuptest::dec(amount), "Rent", base::Date(kNow + day * kDay), "None", "", rent, rent->object("account")));
    };
    // The rows after now go, as an edit or a deletion of the template takes them away.
    auto unbookAhead = [&](const std::shared_ptr<data::Object>& rent) {
        for (const auto& row : rent->objects("expense")) {
            if (row->date("date") > base::Date(kNow))
                ExpenseControl().deleteExpense(row);
        }
    };
    struct Case {
        const char* accountId;
        std::function<void(const std::shared_ptr<data::Object>& rent)> edit;
        const char* rows; // the account's rows after the restore, by date: "day amount; ..."
        const char* totalExpense;
    };
    const Case cases[] = {
        // The amount edited: the same dates booked again under new identities.
        { "amount edited",
            [&](const std::shared_ptr<data::Object>& rent) {
                rent->setValue("amount", backuptest::dec("850"));
                unbookAhead(rent);
                for (double day : { 17.0, 45.0 })
                    book(rent, "850", day);
            },
            "-14 800; 17 850; 45 850", "800" },
        // The end moved to today: the rows booked ahead are gone for good.
        { "end moved",
            [&](const std::shared_ptr<data::Object>& rent) {
                rent->setValue("endDate", base::Date(kNow));
                unbookAhead(rent);
            },
            "-14 800", "800" },
        // The template deleted after the backup: the series is the backup's alone and comes back.
        { "template deleted",
            [&](const std::shared_ptr<data::Object>& rent) {
                unbookAhead(rent);
                context->deleteObject(rent);
            },
            "-14 800; 17 800; 45 800", "800" },
    };
    auto rowsOf = [&](const std::string& accountId) {
        data::FetchRequest request { "Expense" };
        request.setPredicate(data::Predicate::format("account = %@", { accountWithId(*context, accountId) }));
        request.setSortDescriptors({ { "date", true } });
        base::Status error;
        std::string text;
        for (const auto& row : context->executeFetchEx(request, error)) {
            const double day = row->date("date").timeIntervalSinceDate(base::Date(kNow)) / kDay;
            text += (text.empty() ? "" : "; ") + std::to_string(int(std::lround(day))) + " "
                + row->decimal("amount").toString();
        }
        return text;
    };

    std::vector<std::shared_ptr<data::Object>> rents;
    for (const auto& c : cases) {
        auto values = RecurringTemplateStore::TemplateValues::common(backuptest::dec("800"),
            base::Date(kNow + days.front() * kDay), RepeatType::Monthly, std::nullopt, "None", "", false,
            base::Date(kNow + days.back() * kDay));
        values.transactionType = "Expense";
        values.category = "Rent";
        auto rent
            = RecurringTemplateStore::addRecurringTransaction(values, account(*context, c.accountId, c.accountId));
        ASSERT_TRUE(rent);
        for (double day : days)
            book(rent, "800", day);
        rents.push_back(rent);
    }
    ASSERT_TRUE(context->save().isOk());
    auto path = backUp();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        cases[i].edit(rents[i]);
    ASSERT_TRUE(context->save().isOk());
    const auto lastBooked = rents.front()->date("lastReccurDate");

    for (int restore = 1; restore <= 2; ++restore) {
        ASSERT_TRUE(RestoreBackedUpData::instance().restore(path).isOk());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.accountId) + ", restore " + std::to_string(restore));
            EXPECT_EQ(rowsOf(c.accountId), c.rows);
            // The balance is what the rows dated up to today add up to.
            EXPECT_EQ(accountWithId(*context, c.accountId)->decimal("totalExpense").toString(), c.totalExpense);
        }
        EXPECT_EQ(countOf(*context, "RecurringTransactions"), 3u);
        EXPECT_EQ(rents.front()->date("lastReccurDate"), lastBooked);
    }
}

} // namespace
