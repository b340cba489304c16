#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/base/NotificationCenter.h"
#include "platform/data/detail/Connection.h"
#include "platform/data/tests/TestModel.h"

namespace {

using data::Expression;
using data::FetchRequest;
using data::Predicate;
using data::Value;
using data::testing::day;
using data::testing::dec;
using data::testing::StoreTest;

class Context : public StoreTest {
protected:
    // Home: Food 12.5 (day 0), Rent 800 (day 1), Food 0.1 (day 2), Fuel 0.2 (day 3)
    // Work: Food 7 (day 1)
    void addRows()
    {
        home = addAccount("Home");
        work = addAccount("Work");
        addExpense(home, "12.50", "Food", day(0));
        addExpense(home, "800", "Rent", day(1));
        addExpense(home, "0.1", "Food", day(2));
        addExpense(home, "0.2", "Fuel", day(3));
        addExpense(work, "7", "Food", day(1));
    }

    std::string fetchText(const char* format, data::Array arguments,
        std::vector<data::SortDescriptor> sort = { { "date", true } }, std::size_t limit = 0)
    {
        FetchRequest request("Expense");
        request.setPredicate(Predicate::format(format, std::move(arguments)));
        request.setSortDescriptors(std::move(sort));
        request.setFetchLimit(limit);
        return render(fetch(request));
    }

    base::Decimal sum(const char* format, data::Array arguments, bool includesPendingChanges = true)
    {
        FetchRequest request("Expense");
        request.setPredicate(Predicate::format(format, std::move(arguments)));
        request.setPropertiesToFetch({ { "sumExpense", Expression::sum("amount") } });
        request.setIncludesPendingChanges(includesPendingChanges);
        base::Status error;
        auto rows = context->executeDictionaryFetchEx(request, error);
        EXPECT_TRUE(error.isOk()) << error.message();
        EXPECT_EQ(rows.size(), 1u);
        if (rows.empty() || !rows[0]["sumExpense"].decimal())
            return base::Decimal(-999999);
        return *rows[0]["sumExpense"].decimal();
    }

    data::ObjectPtr home, work;
};

TEST_F(Context, FetchesFilterSortAndLimit)
{
    addRows();
    ASSERT_TRUE(context->save().isOk());
    struct Case {
        const char* format;
        data::Array arguments;
        std::vector<data::SortDescriptor> sort;
        std::size_t limit;
        const char* expected;
    } cases[] = {
        { "date >= %@ and date < %@ and account = %@", { day(1), day(3), home }, { { "date", true } }, 0,
            "Rent 800; Food 0.1" },
        { "account = %@", { home }, { { "date", false } }, 2, "Fuel 0.2; Food 0.1" },
        { "account = %@ AND date <= %@", { home, day(1) }, { { "date", false } }, 10, "Rent 800; Food 12.5" },
        { "account = %@ and category = %@", { work, "Food" }, {}, 0, "Food 7" },
        { "category IN (%@)", { data::Value(data::Array { "Rent", "Fuel" }) }, { { "amount", false } }, 0,
            "Rent 800; Fuel 0.2" },
        { "category IN %@", { data::Value(data::Array {}) }, {}, 0, "" },
        { "account.accountId == [c] %@", { "WORK-id" }, {}, 0, "Food 7" },
        { "account.name BEGINSWITH 'Ho' && NOT (category == 'Food')", {}, { { "date", true } }, 0,
            "Rent 800; Fuel 0.2" },
        // Sorting by a decimal goes by value (as text "7" would sort after "12.5" and "800").
        { "TRUEPREDICATE", {}, { { "amount", true } }, 0, "Food 0.1; Fuel 0.2; Food 7; Food 12.5; Rent 800" },
        // Several keys: category ascending, then amount descending.
        { "amount > 1", {}, { { "category", true }, { "amount", false } }, 0, "Food 12.5; Food 7; Rent 800" },
        { "amount >= %@", { dec("7.00") }, { { "amount", true } }, 0, "Food 7; Food 12.5; Rent 800" },
        { "comments == nil AND account != nil", {}, { { "date", true } }, 1, "Food 12.5" },
        { "category = %@", { "x' OR 1=1 --" }, {}, 0, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fetchText(c.format, c.arguments, c.sort, c.limit), c.expected) << c.format;
}

// Rows equal on every sort key come in insertion order, whichever way the keys go, before and after
// a save; a limit cuts after the earliest inserted of them; and rows read as last saved are ordered
// by what was saved, whatever unsaved change their objects hold.
TEST_F(Context, TiesComeInInsertionOrder)
{
    auto home = addAccount("Home");
    const std::pair<const char*, int> rows[]
        = { { "X", 1 }, { "Y", 2 }, { "X", 1 }, { "Y", 1 }, { "X", 2 }, { "X", 1 } };
    std::vector<data::ObjectPtr> added;
    for (std::size_t i = 0; i < std::size(rows); ++i)
        added.push_back(addExpense(home, std::to_string(i + 1).c_str(), rows[i].first, day(rows[i].second)));
    struct Case {
        std::vector<data::SortDescriptor> sort;
        std::size_t limit;
        const char* expected;
    };
    const Case cases[] = {
        { { { "date", false } }, 0, "Y 2; X 5; X 1; X 3; Y 4; X 6" },
        { { { "date", true } }, 0, "X 1; X 3; Y 4; X 6; Y 2; X 5" },
        { { { "category", true }, { "date", false } }, 0, "X 5; X 1; X 3; X 6; Y 2; Y 4" },
        { { { "category", false }, { "date", false } }, 0, "Y 2; Y 4; X 5; X 1; X 3; X 6" },
        { { { "date", false }, { "category", false } }, 0, "Y 2; X 5; Y 4; X 1; X 3; X 6" },
        { { { "date", false } }, 3, "Y 2; X 5; X 1" },
        { { { "account.name", false } }, 0, "X 1; Y 2; X 3; Y 4; X 5; X 6" },
    };
    for (const char* state : { "unsaved", "saved" }) {
        for (const auto& c : cases)
            EXPECT_EQ(fetchText("TRUEPREDICATE", {}, c.sort, c.limit), c.expected)
                << state << ", first key " << c.sort.front().key << ", limit " << c.limit;
        ASSERT_TRUE(context->save().isOk());
    }

    added[5]->setValue("date", day(3));
    FetchRequest saved("Expense");
    saved.setSortDescriptors({ { "date", false } });
    saved.setIncludesPendingChanges(false);
    EXPECT_EQ(render(fetch(saved)), "Y 2; X 5; X 1; X 3; Y 4; X 6");
    saved.setIncludesPendingChanges(true);
    EXPECT_EQ(render(fetch(saved)), "X 6; Y 2; X 5; X 1; X 3; Y 4");
}

TEST_F(Context, ValuesThatLookLikeSqlAreMatchedLiterally)
{
    auto account = addAccount("x' OR 1=1 --");
    addAccount("Robert'); DROP TABLE Account;--");
    addExpense(account, "1", "\" OR \"\"=\"", day(0));
    ASSERT_TRUE(context->save().isOk());
    FetchRequest request("Account");
    request.setSortDescriptors({ { "name", true } });
    for (const char* name : { "x' OR 1=1 --", "Robert'); DROP TABLE Account;--" }) {
        request.setPredicate(Predicate::format("name == %@", { name }));
        EXPECT_EQ(render(fetch(request)), name);
    }
    request.setPredicate(Predicate::format("name CONTAINS[c] %@", { "%" }));
    EXPECT_EQ(render(fetch(request)), "");
    request.clearPredicate();
    EXPECT_EQ(render(fetch(request)), "Robert'); DROP TABLE Account;--; x' OR 1=1 --");
    EXPECT_EQ(fetchText("category == %@", { "\" OR \"\"=\"" }, {}), "\" OR \"\"=\" 1");
}

TEST_F(Context, SumsAreExactAndZeroOverNoRows)
{
    addRows();
    EXPECT_EQ(sum("category == 'Food' AND account = %@ AND date > %@", { home, day(0) }).toString(), "0.1");
    EXPECT_EQ(sum("amount < 1", {}).toString(), "0.3"); // 0.1 + 0.2, exactly
    EXPECT_EQ(sum("account = %@", { home }).toString(), "812.8");
    EXPECT_EQ(sum("category = 'Nothing'", {}).toString(), "0");
    // Large and many-decimal values stay exact.
    auto big = addExpense(work, "12345678901234567890.123456789", "Big", day(5));
    addExpense(work, "0.000000001", "Big", day(5));
    EXPECT_EQ(sum("category = 'Big'", {}).toString(), "12345678901234567890.12345679");
    big->setValue("amount", dec("-1.5"));
    EXPECT_EQ(sum("category = 'Big'", {}).toString(), "-1.499999999");
}

TEST_F(Context, GroupByCountAndSum)
{
    addRows();
    FetchRequest request("Expense");
    request.setPropertiesToFetch(
        { "category", { "count", *Expression::format("count:(category)") }, { "total", Expression::sum("amount") } });
    request.setPropertiesToGroupBy({ "category" });
    request.setSortDescriptors({ { "category", true } });
    base::Status error;
    auto rows = context->executeDictionaryFetchEx(request, error);
    ASSERT_TRUE(error.isOk()) << error.message();
    std::string text;
    for (auto& row : rows)
        text += *row["category"].text() + " " + row["count"].description() + " " + row["total"].description() + "; ";
    EXPECT_EQ(text, "Food 3 19.6; Fuel 1 0.2; Rent 1 800; ");

    FetchRequest distinct("Expense");
    distinct.setPropertiesToFetch({ "category" });
    distinct.setReturnsDistinctResults(true);
    distinct.setPredicate(Predicate::format("account = %@", { home }));
    distinct.setSortDescriptors({ { "category", false } });
    rows = context->executeDictionaryFetchEx(distinct, error);
    ASSERT_TRUE(error.isOk()) << error.message();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(*rows[0]["category"].text(), "Rent");

    base::Status countError;
    FetchRequest count("Expense");
    count.setPredicate(Predicate::format("category = 'Food'"));
    EXPECT_EQ(context->countForFetchRequest(count, countError), 3);
    count.setFetchLimit(2);
    EXPECT_EQ(context->countForFetchRequest(count, countError), 2);
}

TEST_F(Context, UnsavedChangesAreSeenAndCommittedOnlyFetchesIgnoreThem)
{
    addRows();
    ASSERT_TRUE(context->save().isOk());
    EXPECT_FALSE(context->hasChanges());

    auto rows = fetch(FetchRequest("Expense"));
    ASSERT_EQ(rows.size(), 5u);
    addExpense(work, "1", "New", day(4)); // insert
    rows[4]->setValue("amount", dec("8")); // change: Work's Food 7 -> 8
    context->deleteObject(rows[1]); // delete: Rent 800
    EXPECT_TRUE(context->hasChanges());

    EXPECT_EQ(sum("TRUEPREDICATE", {}).toString(), "21.8");
    EXPECT_EQ(sum("TRUEPREDICATE", {}, false).toString(), "819.8");
    EXPECT_EQ(fetchText("account = %@", { work }), "Food 8; New 1");

    FetchRequest committed("Expense");
    committed.setIncludesPendingChanges(false);
    committed.setSortDescriptors({ { "date", true } });
    auto saved = fetch(committed);
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_TRUE(saved[1]->isDeleted()); // the same object as before, marked deleted
    EXPECT_EQ(saved[1], rows[1]);

    ASSERT_TRUE(context->save().isOk());
    EXPECT_EQ(sum("TRUEPREDICATE", {}, false).toString(), "21.8");
    ASSERT_NO_FATAL_FAILURE(open()); // a new store and context on the same file
    EXPECT_EQ(fetchText("TRUEPREDICATE", {}, { { "date", true } }), "Food 12.5; Food 8; Food 0.1; Fuel 0.2; New 1");
}

TEST_F(Context, RollbackRestoresTheLastSavedState)
{
    addRows();
    ASSERT_TRUE(context->save().isOk());
    auto rows = fetch(FetchRequest("Expense"));
    auto inserted = addExpense(home, "5", "Temp", day(9));
    rows[0]->setValue("category", "Changed");
    rows[0]->setValue("account", work);
    context->deleteObject(rows[1]);
    context->deleteObject(home); // nullifies the account of Home's remaining rows
    EXPECT_EQ(rows[2]->object("account"), nullptr);

    context->rollback();
    EXPECT_FALSE(context->hasChanges());
    EXPECT_TRUE(inserted->isDeleted());
    EXPECT_FALSE(rows[1]->isDeleted());
    EXPECT_FALSE(home->isDeleted());
    EXPECT_EQ(rows[0]->text("category"), "Food");
    EXPECT_EQ(rows[0]->object("account"), home);
    EXPECT_EQ(rows[2]->object("account"), home);
    EXPECT_EQ(fetchText("account = %@", { home }), "Food 12.5; Rent 800; Food 0.1; Fuel 0.2");
    EXPECT_EQ(render(home->objects("expense")), "Food 12.5; Rent 800; Food 0.1; Fuel 0.2");
    // The rolled-back insert's row key may be handed out again without confusion.
    auto next = addExpense(home, "6", "Next", day(9));
    EXPECT_FALSE(next->isDeleted());
    EXPECT_EQ(fetchText("date = %@", { day(9) }), "Next 6");
}

TEST_F(Context, AFailedSaveKeepsChangesPendingUntilRollback)
{
    addRows();
    ASSERT_TRUE(context->save().isOk());
    auto incomplete = context->insertNewObject("Expense"); // "date" is required
    incomplete->setValue("category", "Incomplete");
    auto status = context->save();
    EXPECT_FALSE(status.isOk());
    EXPECT_NE(status.message().find("Expense.date is required"), std::string::npos) << status.message();
    EXPECT_TRUE(context->hasChanges());
    EXPECT_EQ(fetchText("category = 'Incomplete'", {}), "Incomplete 0");

    context->rollback();
    EXPECT_FALSE(context->hasChanges());
    EXPECT_TRUE(context->save().isOk());
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(fetchText("TRUEPREDICATE", {}, { { "date", true } }).find("Incomplete"), std::string::npos);

    // Fixing the object instead lets the next save write it.
    auto later = context->insertNewObject("Expense");
    later->setValue("category", "Later");
    EXPECT_FALSE(context->save().isOk());
    later->setValue("date", day(7));
    EXPECT_TRUE(context->save().isOk());
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(fetchText("date = %@", { day(7) }), "Later 0");
}

// Readers of the store hear of each save that wrote something, and only of those: a save with
// nothing pending, a refused save and a rollback write nothing.
TEST_F(Context, OnlySavesThatWriteAreAnnounced)
{
    std::vector<const data::Context*> posts;
    auto observation = base::NotificationCenter::defaultCenter().addObserver(data::Context::kDidSaveNotification,
        [&](const base::Notification& note) { posts.push_back(std::any_cast<const data::Context*>(note.object)); });
    auto count = [&] { return posts.size(); };

    addRows();
    ASSERT_TRUE(context->save().isOk());
    EXPECT_EQ(count(), 1u) << "inserts";
    ASSERT_TRUE(context->save().isOk());
    EXPECT_EQ(count(), 1u) << "nothing pending";

    auto rows = fetch(FetchRequest("Expense"));
    rows[0]->setValue("category", rows[0]->text("category")); // the same value is no change
    ASSERT_TRUE(context->save().isOk());
    EXPECT_EQ(count(), 1u) << "a value set to what it was";
    rows[0]->setValue("category", "Changed");
    ASSERT_TRUE(context->save().isOk());
    EXPECT_EQ(count(), 2u) << "a change";
    context->deleteObject(rows[1]);
    ASSERT_TRUE(context->save().isOk());
    EXPECT_EQ(count(), 3u) << "a deletion";

    ASSERT_TRUE(context->insertNewObject("Expense")); // "date" is required
    EXPECT_FALSE(context->save().isOk());
    EXPECT_EQ(count(), 3u) << "a refused save";
    context->rollback();
    EXPECT_EQ(count(), 3u) << "a rollback";
    for (const auto* poster : posts)
        EXPECT_EQ(poster, context.get());
}

// Used to go wrong: rows another program wrote while the store was open were seen by fetches, but
// objects already read kept their old values, nobody heard of the change, and the next clean close
// vouched for the file as if this store had written all of it. The context finds another
// connection's commits when asked, reads its objects again and announces them as a save; its own
// commits and a look with changes pending find nothing; and a store written elsewhere while it
// was open is not marked closed cleanly.
TEST_F(Context, CommitsOfAnotherConnectionAreNoticedAnnouncedAndNotVouchedFor)
{
    std::vector<const data::Context*> posts;
    auto observation = base::NotificationCenter::defaultCenter().addObserver(data::Context::kDidSaveNotification,
        [&](const base::Notification& note) { posts.push_back(std::any_cast<const data::Context*>(note.object)); });
    addRows();
    ASSERT_TRUE(context->save().isOk());
    struct Other {
        sqlite3* db = nullptr;
        ~Other() { sqlite3_close(db); }
        int run(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    } other;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other.db), SQLITE_OK);

    struct Step {
        const char* name;
        std::function<void()> act;
        bool found; // what noticeChangesElsewhere() answers after it
        const char* homeName; // what the object read before shows
    };
    const Step steps[] = {
        { "nothing happened", [] {}, false, "Home" },
        { "this context's own save",
            [&] {
                addExpense(home, "1", "Own", day(5));
                ASSERT_TRUE(context->save().isOk());
            },
            false, "Home" },
        { "another connection's commit",
            [&] { ASSERT_EQ(other.run("UPDATE Account SET name = 'Home (renamed)' WHERE name = 'Home'"), SQLITE_OK); },
            true, "Home (renamed)" },
        { "nothing since", [] {}, false, "Home (renamed)" },
        { "another commit while this context has changes pending",
            [&] {
                ASSERT_EQ(other.run("UPDATE Account SET name = 'Home again' WHERE name = 'Home (renamed)'"), SQLITE_OK);
                addExpense(work, "2", "Pending", day(6));
            },
            false, "Home (renamed)" },
        { "once they are saved", [&] { ASSERT_TRUE(context->save().isOk()); }, true, "Home again" },
    };
    std::size_t found = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto postsBefore = posts.size();
        step.act();
        const auto postsOfTheStep = posts.size() - postsBefore;
        EXPECT_EQ(context->noticeChangesElsewhere(), step.found);
        found += step.found ? 1 : 0;
        EXPECT_EQ(context->changesElsewhere(), found);
        EXPECT_EQ(posts.size() - postsBefore - postsOfTheStep, step.found ? 1u : 0u) << "announced as a save";
        EXPECT_EQ(home->text("name"), step.homeName);
    }
    for (const auto* poster : posts)
        EXPECT_EQ(poster, context.get());

    // The close vouches for nothing this store did not write: the next open checks the file.
    ASSERT_EQ(other.run("INSERT INTO Expense (category, date) VALUES ('Late', 0)"), SQLITE_OK);
    sqlite3_close(other.db);
    other.db = nullptr;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(store->wasCheckedOnOpen());
    EXPECT_FALSE(std::filesystem::exists(path().string() + "-closed"));
    // A session that nobody else wrote to is vouched for again.
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_FALSE(store->wasCheckedOnOpen());
}

TEST_F(Context, AFullDiskIsReportedBySaveAndRollbackRecovers)
{
    addRows();
    ASSERT_TRUE(context->save().isOk());
    // The file may not grow any more: the next pages written fail as on a full disk.
    ASSERT_TRUE(store->writer().execute("PRAGMA max_page_count = 1").isOk());
    const std::string note(20000, 'n');
    for (int i = 0; i < 40; ++i) {
        if (auto expense = addExpense(home, "1", "Big", day(5)))
            expense->setValue("comments", note);
    }
    auto status = context->save();
    EXPECT_FALSE(status.isOk());
    EXPECT_NE(status.message().find("full"), std::string::npos) << status.message();
    EXPECT_FALSE(context->save().isOk()); // refused until the rollback

    context->rollback();
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(fetchText("TRUEPREDICATE", {}, { { "date", true } }), "Food 12.5; Rent 800; Food 7; Food 0.1; Fuel 0.2");
    ASSERT_TRUE(store->writer().execute("PRAGMA max_page_count = 1000000").isOk());
    addExpense(home, "2", "After", day(6));
    ASSERT_TRUE(context->save().isOk());
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(fetchText("category = 'After' OR category = 'Big'", {}), "After 2");
}

TEST_F(Context, AFailedInsertIsAnErrorNeverAnObject)
{
    addRows();
    ASSERT_TRUE(context->save().isOk());
    const std::string note(100000, 'n');
    struct Case {
        const char* cause;
        std::function<std::function<void()>()> start; // sets the failure up; answers how to end it
        const char* messagePart;
        base::Status::Kind kind;
    };
    const Case cases[] = {
        { "another program holds the write lock past the busy timeout",
            [&]() -> std::function<void()> {
                sqlite3_busy_timeout(store->writer().handle(), 50);
                sqlite3* other = nullptr;
                sqlite3_open(path().c_str(), &other);
                EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
                return [other] {
                    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
                    sqlite3_close(other);
                };
            },
            "database is locked", base::Status::Kind::Unavailable },
        { "the disk is full",
            [&]() -> std::function<void()> {
                base::Status error;
                auto pages = store->writer().prepare("PRAGMA page_count", error);
                EXPECT_EQ(pages.step(), data::detail::Statement::Step::Row);
                EXPECT_TRUE(
                    store->writer().execute("PRAGMA max_page_count = " + std::to_string(pages.integer(0))).isOk());
                return [&] { ASSERT_TRUE(store->writer().execute("PRAGMA max_page_count = 1000000").isOk()); };
            },
            "full", base::Status::Kind::DiskFull },
    };
    for (const auto& c : cases) {
        auto end = c.start();
        base::Status error;
        auto row = context->insertNewObject("Expense",
            { { "amount", dec("5") }, { "category", "Lost" }, { "date", day(9) }, { "comments", note },
                { "account", home } },
            error);
        EXPECT_EQ(row, nullptr) << c.cause;
        EXPECT_NE(error.message().find("cannot insert a Expense"), std::string::npos) << error.message();
        EXPECT_NE(error.message().find(c.messagePart), std::string::npos) << c.cause << ": " << error.message();
        EXPECT_EQ(int(error.kind()), int(c.kind)) << c.cause << ": " << error.message();
        end();

        context->rollback();
        EXPECT_EQ(fetchText("category = 'Lost'", {}), "") << "nothing half-written";
        auto kept = context->insertNewObject("Expense",
            { { "amount", dec("5") }, { "category", "Kept" }, { "date", day(9) }, { "account", home } }, error);
        ASSERT_TRUE(kept) << c.cause << ": " << error.message();
        ASSERT_TRUE(context->save().isOk()) << c.cause;
        context->deleteObject(kept);
        ASSERT_TRUE(context->save().isOk());
    }
}

TEST_F(Context, AFailedInsertWithNothingPendingDoesNotBlockLaterSaves)
{
    addRows();
    ASSERT_TRUE(context->save().isOk());
    sqlite3_busy_timeout(store->writer().handle(), 50);
    sqlite3* other = nullptr;
    sqlite3_open(path().c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    base::Status error;
    EXPECT_EQ(context->insertNewObject("Expense", error), nullptr);
    EXPECT_NE(error.message().find("database is locked"), std::string::npos) << error.message();
    EXPECT_TRUE(context->save().isOk()) << "nothing was pending";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The sync's next pass, without a rollback in between, saves.
    addExpense(home, "3", "Next", day(8));
    auto status = context->save();
    EXPECT_TRUE(status.isOk()) << status.message();
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(fetchText("category = 'Next'", {}), "Next 3");
}

// Setting the fields of a new row one by one costs one write of the row, not one per field, and
// whatever reads the pending state (fetches, counts, sums) sees every field.
TEST_F(Context, FieldsOfANewRowAreWrittenTogether)
{
    addRows();
    ASSERT_TRUE(context->save().isOk());
    std::vector<std::string> statements;
    sqlite3_trace_v2(
        store->writer().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* list, void* statement, void*) {
            char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
            static_cast<std::vector<std::string>*>(list)->push_back(sql ? sql : "");
            sqlite3_free(sql);
            return 0;
        },
        &statements);
    auto countWrites = [&] {
        return std::count_if(statements.begin(), statements.end(),
            [](const std::string& sql) { return sql.starts_with("INSERT") || sql.starts_with("UPDATE"); });
    };

    for (int i = 0; i < 10; ++i) {
        auto row = addExpense(work, "2.5", "Batch", day(20 + i));
        row->setValue("comments", "row " + std::to_string(i));
    }
    EXPECT_EQ(countWrites(), 10) << "an insert each; the fields wait";
    EXPECT_EQ(sum("category = 'Batch'", {}), dec("25")) << "a sum sees the pending fields";
    EXPECT_EQ(countWrites(), 20) << "then each row is written once, whole";
    EXPECT_EQ(fetchText("category = 'Batch' AND comments = 'row 3'", {}), "Batch 2.5");

    // A change after that, and a change of a saved row, are written too.
    auto changed = fetch(FetchRequest("Expense"));
    for (const auto& row : changed) {
        if (row->text("comments") == "row 3")
            row->setValue("amount", dec("4"));
    }
    home->setValue("name", "Renamed");
    ASSERT_TRUE(context->save().isOk());
    sqlite3_trace_v2(store->writer().handle(), 0, nullptr, nullptr);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(sum("category = 'Batch'", {}), dec("26.5"));
    EXPECT_EQ(fetchText("comments = 'row 9' AND account.name = 'Work'", {}), "Batch 2.5");
    EXPECT_EQ(render(fetch(FetchRequest("Account"))), "Renamed; Work");
}

// A saved row's changes wait like a new row's fields: each changed column is written once, however
// often it was set, before anything reads the pending state or commits; columns nobody changed are
// not written over, and a rollback drops what waits.
TEST_F(Context, ChangedColumnsOfSavedRowsAreWrittenOnceEach)
{
    addRows();
    ASSERT_TRUE(context->save().isOk());
    auto rent = fetch(FetchRequest("Expense"));
    std::erase_if(rent, [](const data::ObjectPtr& row) { return row->text("category") != "Rent"; });
    ASSERT_EQ(rent.size(), 1u);
    // Another program notes something on the row after this context read it.
    ASSERT_TRUE(store->writer().execute("UPDATE Expense SET comments = 'outside' WHERE category = 'Rent'").isOk());

    std::vector<std::string> statements;
    sqlite3_trace_v2(
        store->writer().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* list, void* statement, void*) {
            char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
            static_cast<std::vector<std::string>*>(list)->push_back(sql ? sql : "");
            sqlite3_free(sql);
            return 0;
        },
        &statements);
    auto writes = [&] {
        std::string text;
        for (const auto& sql : statements) {
            if (sql.starts_with("UPDATE") || sql.starts_with("INSERT"))
                text += (text.empty() ? "" : "; ") + sql.substr(0, sql.find(" WHERE"));
        }
        return text;
    };

    for (int i = 1; i <= 50; ++i)
        rent[0]->setValue("amount", dec(std::to_string(i).c_str()));
    home->setValue("name", "Renamed");
    home->setValue("name", "Renamed again");
    EXPECT_TRUE(context->hasChanges());
    EXPECT_EQ(writes(), "") << "the changes wait";
    EXPECT_EQ(sum("account = %@", { home }), dec("62.8")) << "a sum sees the pending amount";
    EXPECT_EQ(writes(), "UPDATE \"Expense\" SET \"amount\" = '50'; UPDATE \"Account\" SET \"name\" = 'Renamed again'");
    EXPECT_EQ(sum("account = %@", { home }), dec("62.8"));
    EXPECT_EQ(std::count_if(statements.begin(), statements.end(),
                  [](const std::string& sql) { return sql.starts_with("UPDATE"); }),
        2)
        << "nothing changed since: nothing written again";

    rent[0]->setValue("amount", dec("60"));
    ASSERT_TRUE(context->save().isOk());
    rent[0]->setValue("amount", dec("1"));
    context->rollback();
    EXPECT_EQ(rent[0]->decimal("amount"), dec("60"));
    ASSERT_TRUE(context->save().isOk());
    sqlite3_trace_v2(store->writer().handle(), 0, nullptr, nullptr);
    EXPECT_EQ(std::count_if(statements.begin(), statements.end(),
                  [](const std::string& sql) { return sql.starts_with("UPDATE"); }),
        3);

    ASSERT_NO_FATAL_FAILURE(open());
    auto saved = fetch(FetchRequest("Expense"));
    std::erase_if(saved, [](const data::ObjectPtr& row) { return row->text("category") != "Rent"; });
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->decimal("amount"), dec("60"));
    EXPECT_EQ(saved[0]->text("comments"), "outside") << "a column nobody changed keeps what the file holds";
    EXPECT_EQ(render(fetch(FetchRequest("Account"))), "Renamed again; Work");
}

TEST_F(Context, InsertWithValuesWritesTheWholeRowAtOnce)
{
    addRows();
    base::Status error;
    auto row = context->insertNewObject("Expense",
        { { "amount", dec("12.34") }, { "category", "Whole" }, { "date", day(4) }, { "account", work } }, error);
    ASSERT_TRUE(row) << error.message();
    EXPECT_TRUE(error.isOk());
    EXPECT_EQ(row->decimal("amount"), dec("12.34"));
    EXPECT_EQ(row->valueForKey("account").object(), work);
    EXPECT_EQ(render(work->objects("expense")), "Food 7; Whole 12.34");
    ASSERT_TRUE(context->save().isOk());
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(fetchText("account.name = 'Work'", {}), "Food 7; Whole 12.34");

    // Keys and values that do not fit are refused before anything is written.
    const data::Dictionary refused[] = {
        { { "amount", "not a number" } },
        { { "nonsense", 1 } },
        { { "account", dec("1") } },
    };
    for (const auto& values : refused) {
        EXPECT_EQ(context->insertNewObject("Expense", values, error), nullptr);
        EXPECT_FALSE(error.isOk());
    }
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(Context, RowsInsertedWithoutObjectsArePendingUntilSavedOrRolledBack)
{
    addRows();
    ASSERT_TRUE(context->save().isOk());
    const data::ValueRows rows { { "amount", "category", "date", "account" },
        { dec("5"), "Bulk", day(5), work, dec("6"), "Bulk", day(6), Value() } };
    ASSERT_TRUE(context->insertRows("Expense", rows).isOk());
    EXPECT_TRUE(context->hasChanges());
    EXPECT_EQ(fetchText("category = 'Bulk'", {}), "Bulk 5; Bulk 6");
    EXPECT_EQ(render(work->objects("expense")), "Food 7; Bulk 5");
    auto seen = fetch(FetchRequest("Expense")); // objects made of the pending rows, then rolled back
    context->rollback();
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(fetchText("category = 'Bulk'", {}), "");
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const auto& row) { return row->isDeleted(); }), 2);

    ASSERT_TRUE(context->insertRows("Expense", rows).isOk());
    ASSERT_TRUE(context->save().isOk());
    EXPECT_FALSE(context->hasChanges());
    work.reset();
    home.reset();
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(fetchText("category = 'Bulk'", {}), "Bulk 5; Bulk 6");
    EXPECT_EQ(fetchText("account.name = 'Work'", {}), "Food 7; Bulk 5");
}

TEST_F(Context, RowsThatDoNotFitAreRefusedAndTheRowsBeforeThemStayPending)
{
    addRows();
    ASSERT_TRUE(context->save().isOk());
    auto expense = fetch(FetchRequest("Expense")).front();
    const struct {
        const char* what;
        data::ValueRows rows;
    } cases[] = {
        { "an unknown column", { { "amount", "colour" }, { dec("1"), "red" } } },
        { "an amount that is no number", { { "amount", "date" }, { "lots", day(1) } } },
        { "a number for a relationship", { { "date", "account" }, { day(1), dec("1") } } },
        { "an object of another entity", { { "date", "account" }, { day(1), expense } } },
        { "a required value missing", { { "amount" }, { dec("1") } } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_FALSE(context->insertRows("Expense", test.rows).isOk());
        EXPECT_FALSE(context->hasChanges());
        EXPECT_EQ(fetch(FetchRequest("Expense")).size(), 5u);
    }
    const data::ValueRows goodThenBad { { "category", "date", "amount" },
        { "Kept", day(1), dec("1"), "Lost", Value(), dec("2") } };
    EXPECT_FALSE(context->insertRows("Expense", goodThenBad).isOk());
    EXPECT_TRUE(context->hasChanges());
    EXPECT_EQ(fetchText("category = 'Kept' OR category = 'Lost'", {}), "Kept 1");
}

// Used to go wrong: the store took a text of any length, which made every backup holding it one a
// restore refuses. A text past the model's bound is refused however it comes (a changed object
// saved, an object made with its values, rows written without objects), saying which; at the
// bound it is taken.
TEST_F(Context, ATextPastTheModelsBoundIsRefusedHoweverItComes)
{
    model = data::testing::makeTestModel(1, 100);
    ASSERT_NO_FATAL_FAILURE(open());
    auto home = addAccount("Home");
    ASSERT_TRUE(context->save().isOk());
    const std::string atBound(100, 'n'), pastBound(101, 'n');
    const std::string reason = "Expense.comments holds 101 bytes, more than the 100 a text may have";
    struct Case {
        const char* how;
        std::function<base::Status(const std::string& comments)> write; // not ok when refused
    };
    const Case cases[] = {
        { "a saved object",
            [&](const std::string& comments) {
                addExpense(home, "1", "Note", day(1))->setValue("comments", comments);
                return context->save();
            } },
        { "an object made with its values",
            [&](const std::string& comments) {
                base::Status error;
                (void)context->insertNewObject("Expense",
                    { { "amount", dec("1") }, { "category", "Note" }, { "date", day(1) }, { "comments", comments } },
                    error);
                return error ? context->save() : error;
            } },
        { "rows without objects",
            [&](const std::string& comments) {
                auto status = context->insertRows(
                    "Expense", { { "category", "date", "comments" }, { "Note", day(1), comments } });
                return status ? context->save() : status;
            } },
    };
    std::size_t saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto refused = c.write(pastBound);
        EXPECT_FALSE(refused.isOk());
        EXPECT_NE(refused.message().find(reason), std::string::npos) << refused.message();
        context->rollback();
        EXPECT_EQ(fetch(FetchRequest("Expense")).size(), saved);
        EXPECT_TRUE(c.write(atBound).isOk());
        EXPECT_EQ(fetch(FetchRequest("Expense")).size(), ++saved);
    }
}

// A long list is read as values with each row's key, and a row's object is found by that key only
// while the row is there: a deletion, saved or not, is seen.
TEST_F(Context, RowKeysOfValueRowsFindTheirObjects)
{
    addRows();
    ASSERT_TRUE(context->save().isOk());
    FetchRequest request("Expense");
    request.setPropertiesToFetch({ data::FetchProperty::rowKey("key"), "category" });
    request.setSortDescriptors({ { "date", true }, { "category", true } });
    base::Status error;
    const auto rows = context->executeValueRowsFetchEx(request, error);
    ASSERT_TRUE(error.isOk()) << error.message();
    ASSERT_EQ(rows.size(), 5u);
    std::string found;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        auto object = context->existingObject("Expense", *rows.at(row, 0).integer());
        ASSERT_TRUE(object) << row;
        EXPECT_EQ(object->id(), *rows.at(row, 0).integer());
        found += object->text("category") + " ";
    }
    EXPECT_EQ(found, "Food Food Rent Food Fuel ");

    const auto rent = *rows.at(2, 0).integer();
    auto object = context->existingObject("Expense", rent);
    context->deleteObject(object);
    ASSERT_TRUE(context->existingObject("Expense", rent));
    EXPECT_TRUE(context->existingObject("Expense", rent)->isDeleted()) << "deleted, not saved";
    ASSERT_TRUE(context->save().isOk());
    object.reset();
    EXPECT_EQ(context->existingObject("Expense", rent), nullptr) << "deleted and saved";
    EXPECT_EQ(context->existingObject("Expense", 999999), nullptr) << "never there";

    request.setPropertiesToGroupBy({ "category" });
    (void)context->executeValueRowsFetchEx(request, error);
    EXPECT_FALSE(error.isOk()) << "a row key has no meaning for a group";
}

// The read counts grow by one fetch per statement and one object per row made into one, and not
// for rows read as values.
TEST_F(Context, ReadCountsCountStatementsAndObjectsMade)
{
    addRows();
    auto before = context->readCounts();
    FetchRequest values("Expense");
    values.setPropertiesToFetch({ "category", "amount" });
    base::Status error;
    (void)context->executeValueRowsFetchEx(values, error);
    auto after = context->readCounts();
    EXPECT_EQ(after.fetches - before.fetches, 1u);
    EXPECT_EQ(after.objectsMade - before.objectsMade, 0u);
    before = after;
    auto objects = context->executeFetchEx(FetchRequest("Expense"), error);
    (void)context->countForFetchRequest(FetchRequest("Expense"), error);
    after = context->readCounts();
    EXPECT_EQ(after.fetches - before.fetches, 2u);
    EXPECT_LE(after.objectsMade - before.objectsMade, objects.size());
}

TEST_F(Context, ValueRowsComeInBatchesWithRelationshipsAsRowKeys)
{
    addRows();
    addExpense(nullptr, "3", "Loose", day(4));
    FetchRequest request("Expense");
    request.setPropertiesToFetch({ "category", "account" });
    request.setSortDescriptors({ { "date", true }, { "category", true } });
    base::Status error;
    const auto whole = context->executeValueRowsFetchEx(request, error);
    ASSERT_TRUE(error.isOk()) << error.message();
    ASSERT_EQ(whole.size(), 6u);
    EXPECT_EQ(*whole.at(0, 1).integer(), home->id());
    EXPECT_TRUE(whole.at(5, 1).isNull()); // "Loose" has no account

    for (std::size_t batchSize : { 1u, 2u, 4u, 6u, 100u }) {
        SCOPED_TRACE(batchSize);
        std::vector<std::size_t> sizes;
        std::vector<Value> values;
        auto status = context->executeValueRowsFetchInBatches(request, batchSize, [&](const data::ValueRows& batch) {
            EXPECT_EQ(batch.columns, whole.columns);
            sizes.push_back(batch.size());
            values.insert(values.end(), batch.values.begin(), batch.values.end());
            return true;
        });
        ASSERT_TRUE(status.isOk()) << status.message();
        EXPECT_EQ(values, whole.values);
        EXPECT_EQ(sizes.size(), (6 + batchSize - 1) / batchSize);
        EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()), batchSize);
    }
    int calls = 0;
    ASSERT_TRUE(context
                    ->executeValueRowsFetchInBatches(request, 2,
                        [&](const data::ValueRows&) {
                            ++calls;
                            return false;
                        })
                    .isOk());
    EXPECT_EQ(calls, 1);
    request.setPropertiesToFetch({ "nonsense" });
    EXPECT_FALSE(context
                     ->executeValueRowsFetchInBatches(request, 2,
                         [&](const data::ValueRows&) {
                             ++calls;
                             return true;
                         })
                     .isOk());
    EXPECT_EQ(calls, 1);
}

TEST_F(Context, ValuesOfManyObjectsAreReadInOneGo)
{
    addRows();
    auto loose = addExpense(home, "5", "Loose", day(9));
    loose->setValue("amount", Value()); // unsaved and null: read as it is now
    FetchRequest request("Expense");
    request.setSortDescriptors({ { "date", true } });
    auto rows = fetch(request);
    auto amounts = data::Object::valuesForKey(rows, "amount");
    ASSERT_EQ(amounts.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(amounts[i], rows[i]->valueForKey("amount")) << i;
    EXPECT_TRUE(amounts.back().isNull());
    EXPECT_TRUE(data::Object::valuesForKey({}, "amount").empty());

    // Objects of two stores: each read under its own context's lock.
    base::Status opened;
    auto otherStore = data::Store::open(base::testing::testHome() / "Other.sqlite", model, opened);
    ASSERT_TRUE(otherStore) << opened.message();
    auto otherContext = data::Context::make(otherStore);
    auto other = otherContext->insertNewObject("Expense");
    other->setValue("amount", dec("42"));
    auto mixed = data::Object::valuesForKey({ rows.front(), other }, "amount");
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0], rows.front()->valueForKey("amount"));
    EXPECT_EQ(mixed[1], Value(dec("42")));
}

TEST_F(Context, OneObjectPerRowAndRelationshipsFollowTheirInverse)
{
    addRows();
    auto first = fetch(FetchRequest("Account"));
    auto second = fetch(FetchRequest("Account"));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[0], home);

    auto moved = fetch(FetchRequest("Expense"))[0];
    EXPECT_EQ(moved->object("account"), home);
    moved->setValue("account", work);
    EXPECT_EQ(render(work->objects("expense")), "Food 12.5; Food 7");
    EXPECT_EQ(render(home->objects("expense")), "Rent 800; Food 0.1; Fuel 0.2");
    EXPECT_EQ(moved->valueForKeyPath("account.name").description(), "'Work'");
    auto list = home->valueForKey("expense");
    ASSERT_TRUE(list.array());
    EXPECT_EQ(list.array()->size(), 3u);
    moved->setValue("account", nullptr);
    EXPECT_EQ(moved->object("account"), nullptr);
    EXPECT_EQ(render(work->objects("expense")), "Food 7");
}

// A date column holding something that is not a number (a text such as "yesterday" or "NaN",
// bytes) used to read as 0 seconds, the first of January 1970, a date that periods and totals
// count. It reads as NaN, which readers of outside files refuse; numbers read as they are.
TEST_F(Context, DatesThatAreNoNumberReadAsNaNNever1970)
{
    auto account = addAccount("Home");
    for (const char* category : { "a", "b", "c", "d", "e" })
        addExpense(account, "1", category, day(0));
    ASSERT_TRUE(context->save().isOk());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    const char* damage = "UPDATE Expense SET date = 'yesterday' WHERE category = 'a';"
                         "UPDATE Expense SET date = 'NaN' WHERE category = 'b';"
                         "UPDATE Expense SET date = x'00ff' WHERE category = 'c';"
                         "UPDATE Expense SET date = 1768478400.5 WHERE category = 'd';"
                         "UPDATE Expense SET date = 42 WHERE category = 'e';";
    EXPECT_EQ(sqlite3_exec(other, damage, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ASSERT_NO_FATAL_FAILURE(open());

    auto seconds = [](const Value& value) {
        if (!value.date())
            return std::string("none");
        const double number = value.date()->timeIntervalSince1970();
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", number);
        return std::isnan(number) ? std::string("NaN") : std::string(text);
    };
    FetchRequest request { "Expense" };
    request.setSortDescriptors({ { "category", true } });
    std::string objects;
    for (const auto& row : fetch(request))
        objects += row->text("category") + "=" + seconds(row->valueForKey("date")) + " ";
    EXPECT_EQ(objects, "a=NaN b=NaN c=NaN d=1768478400.5 e=42 ");
    // Rows read as values, as a restore reads a backup's, the same.
    request.setPropertiesToFetch({ "category", "date" });
    base::Status error;
    auto rows = context->executeValueRowsFetchEx(request, error);
    ASSERT_TRUE(error.isOk()) << error.message();
    std::string values;
    for (std::size_t row = 0; row < rows.size(); ++row)
        values += *rows.at(row, 0).text() + "=" + seconds(rows.at(row, 1)) + " ";
    EXPECT_EQ(values, objects);
}

TEST_F(Context, DeletedObjectsAreMarkedAndNotReturned)
{
    addRows();
    auto transfer = context->insertNewObject("Transfer");
    transfer->setValue("fromAccount", home);
    transfer->setValue("toAccount", work);
    ASSERT_TRUE(context->save().isOk());

    FetchRequest transfers("Transfer");
    transfers.setPredicate(Predicate::format("fromAccount = %@ OR toAccount = %@", { work, work }));
    EXPECT_EQ(fetch(transfers).size(), 1u);

    context->deleteObject(work);
    context->deleteObject(work); // twice is harmless
    EXPECT_TRUE(work->isDeleted());
    EXPECT_EQ(work->text("name"), "Work"); // still readable
    work->setValue("name", "Ignored");
    EXPECT_EQ(work->text("name"), "Work");
    EXPECT_TRUE(work->objects("expense").empty());
    EXPECT_EQ(transfer->object("toAccount"), nullptr);
    EXPECT_EQ(transfer->object("fromAccount"), home);
    EXPECT_EQ(render(fetch(FetchRequest("Account"))), "Home");
    EXPECT_EQ(fetchText("account == nil", {}), "Food 7");
    ASSERT_TRUE(context->save().isOk());
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(render(fetch(FetchRequest("Account"))), "Home");
    EXPECT_EQ(fetch(FetchRequest("Transfer"))[0]->object("toAccount"), nullptr);
}

TEST_F(Context, FetchErrorsGiveAnEmptyResultAndTheError)
{
    addRows();
    struct Case {
        const char* entity;
        const char* format;
        data::Array arguments;
        const char* messagePart;
    } cases[] = {
        { "Nothing", "TRUEPREDICATE", {}, "unknown entity 'Nothing'" },
        { "Expense", "colour == 'red'", {}, "Expense has no 'colour'" },
        { "Expense", "account.colour == 'red'", {}, "Account has no 'colour'" },
        { "Expense", "category.name == 'x'", {}, "'category' is not a relationship" },
        { "Account", "expense.amount > 1", {}, "to-many relationships cannot be used" },
        { "Expense", "date >= %@", { "yesterday" }, "cannot be compared" },
        { "Expense", "account = %@", { "Home" }, "which is not a Account" },
        { "Expense", "amount BEGINSWITH '1'", {}, "text operators need a text attribute" },
        { "Expense", "date >=", {}, "bad predicate" },
    };
    for (const auto& c : cases) {
        FetchRequest request(c.entity);
        request.setPredicate(Predicate::format(c.format, c.arguments));
        base::Status error;
        auto rows = context->executeFetchEx(request, error);
        EXPECT_TRUE(rows.empty()) << c.format;
        EXPECT_FALSE(error.isOk()) << c.format;
        EXPECT_NE(error.message().find(c.messagePart), std::string::npos) << c.format << " gave: " << error.message();
    }
    FetchRequest badSum("Expense");
    badSum.setPropertiesToFetch({ { "s", Expression::sum("category") } });
    base::Status error;
    EXPECT_TRUE(context->executeDictionaryFetchEx(badSum, error).empty());
    EXPECT_FALSE(error.isOk());
}

// The switch that makes an entity unreadable, for tests of what readers do when the store fails,
// covers every kind of fetch of that entity: objects, dictionaries (sums among them) and value
// rows, whole or in batches. Other entities stay readable, and "" ends it.
TEST_F(Context, TheTestSwitchFailsEveryFetchOfItsEntity)
{
    addRows();
    struct Case {
        const char* kind;
        std::function<base::Status(const char* entity)> run;
    };
    const Case cases[] = {
        { "objects",
            [&](const char* entity) {
                base::Status error;
                (void)context->executeFetchEx(FetchRequest(entity), error);
                return error;
            } },
        { "a sum",
            [&](const char* entity) {
                FetchRequest request(entity);
                request.setPropertiesToFetch({ { "total", Expression::sum("amount") } });
                base::Status error;
                (void)context->executeDictionaryFetchEx(request, error);
                return error;
            } },
        { "value rows",
            [&](const char* entity) {
                FetchRequest request(entity);
                request.setPropertiesToFetch({ "amount" });
                base::Status error;
                (void)context->executeValueRowsFetchEx(request, error);
                return error;
            } },
        { "value rows in batches",
            [&](const char* entity) {
                FetchRequest request(entity);
                request.setPropertiesToFetch({ "amount" });
                return context->executeValueRowsFetchInBatches(request, 2, [](const data::ValueRows&) { return true; });
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        context->failFetchesOfForTesting("Expense");
        auto failed = c.run("Expense");
        EXPECT_FALSE(failed.isOk());
        EXPECT_NE(failed.message().find("fetch of Expense failed"), std::string::npos) << failed.message();
        EXPECT_TRUE(c.run("Transfer").isOk());
        context->failFetchesOfForTesting("");
        EXPECT_TRUE(c.run("Expense").isOk());
    }
}

TEST_F(Context, AttributesKeepTheirTypesAndDefaults)
{
    auto account = context->insertNewObject("Account");
    EXPECT_EQ(account->decimal("totalExpense").toString(), "0"); // decimals default to 0
    EXPECT_TRUE(account->valueForKey("totalExpense").decimal());
    EXPECT_EQ(account->integer("isDefault"), 0);
    EXPECT_TRUE(account->valueForKey("name").isNull());
    EXPECT_EQ(account->text("name"), "");
    account->setValue("isDefault", true); // a boolean into an integer attribute
    account->setValue("totalExpense", 5); // an integer into a decimal attribute
    account->setValue("creationDate", base::Date(1768478400.25));
    ASSERT_TRUE(context->save().isOk());
    ASSERT_NO_FATAL_FAILURE(open());
    auto rows = fetch(FetchRequest("Account"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->integer("isDefault"), 1);
    EXPECT_EQ(rows[0]->decimal("totalExpense"), base::Decimal(5));
    EXPECT_EQ(rows[0]->date("creationDate").timeIntervalSince1970(), 1768478400.25);
    FetchRequest isDefault("Account");
    isDefault.setPredicate(Predicate::format("(isDefault == 1) AND isDefault == YES"));
    EXPECT_EQ(fetch(isDefault).size(), 1u);
}

TEST_F(Context, PredicatesAnswerTheSameInMemoryAndInTheStore)
{
    addRows();
    auto rows = fetch(FetchRequest("Expense"));
    const char* formats[] = { "amount > 5", "category ==[c] 'FOOD' or date < %@", "NOT (category IN {'Food', 'Rent'})",
        "account.name == 'Home' AND amount <= 12.5", "comments == nil", "category ENDSWITH[c] 'EL'" };
    for (const char* format : formats) {
        auto predicate = Predicate::format(format, { day(1) });
        if (!predicate.isValid())
            predicate = Predicate::format(format);
        std::vector<data::ObjectPtr> inMemory;
        for (const auto& row : rows) {
            if (predicate.evaluate(*row))
                inMemory.push_back(row);
        }
        FetchRequest request("Expense");
        request.setPredicate(predicate);
        EXPECT_EQ(render(fetch(request)), render(inMemory)) << format;
    }
}

TEST_F(Context, PerformRunsInOrderAndPerformAndWaitNests)
{
    std::vector<int> order;
    for (int i = 0; i < 50; ++i)
        context->perform([&order, i] { order.push_back(i); });
    context->performAndWait([&] { context->performAndWait([&] { addAccount("Nested"); }); });
    std::promise<void> done;
    context->perform([&] { done.set_value(); });
    done.get_future().wait();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(render(fetch(FetchRequest("Account"))), "Nested");
}

// Tells, as the thread that made it ends, that it has ended.
struct ThreadEndSignal {
    std::promise<void>* ended = nullptr;
    ~ThreadEndSignal()
    {
        if (ended)
            ended->set_value();
    }
};

// Work queued by perform() may hold the context (the app's close does, until the store is closed).
// When the caller let go meanwhile, the work's end ended the context on its own worker, which
// then went on to read the freed context for its next work.
TEST_F(Context, QueuedWorkMayHoldTheLastReference)
{
    std::promise<void> letGo;
    std::promise<void> workerEnded;
    // (No weak pointer to it is kept: it would keep the context's memory.)
    context->perform([held = context, letGo = letGo.get_future().share(), &workerEnded] {
        letGo.wait();
        thread_local ThreadEndSignal signal;
        signal.ended = &workerEnded;
    });
    context.reset();
    letGo.set_value();
    // The worker's thread ends when the context has gone with the work, and only then.
    EXPECT_EQ(workerEnded.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

} // namespace
