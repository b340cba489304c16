#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/data/Context.h"
#include "platform/data/Store.h"

#include "RecurringTestSupport.h"
#include "recurring/RecurringTemplateEdit.h"
#include "recurring/TransactionEditControl.h"
#include "store/ExpenseControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/StoredReferences.h"

namespace {

using recurringtest::at;
using recurringtest::dec;
using recurringtest::RecurringTest;
using Missing = StoredReferences::Missing;

// A save booked on an account another program had deleted used to go in: its row belonged to no
// account, and no screen showed or counted it. Every kind of save now looks its account (both
// of a transfer) and its category up in its own write transaction and writes nothing when one is
// gone.
class StoredReferenceTest : public RecurringTest {
protected:
    void SetUp() override
    {
        RecurringTest::SetUp();
        base::Clock::set(at(2026, 3, 14, 12));
        cash = makeAccount("Cash", 1);
        savings = makeAccount("Euro Savings");
        makeCategory("ExpenseCategory", "Food");
        makeCategory("ExpenseCategory", "Travel");
        makeCategory("IncomeCategory", "Salary");
        // A row to edit, in the account that stays.
        lunch = ExpenseControl().addNewExpenseWithAmount(
            dec("4"), "Food", at(2026, 3, 10, 12), "None", "Lunch", nullptr, cash);
        ASSERT_TRUE(lunch);
        ASSERT_TRUE(context->save().isOk());
    }

    // Another program's connection to the same file deletes the row of the entity with that key,
    // as sqlite3 run beside the app does; this context is not told.
    void deleteElsewhere(const char* entity, std::int64_t key)
    {
        base::Status error;
        auto otherStore = data::Store::open(context->store()->path(), recurringtest::modelWithPoison(), error);
        ASSERT_TRUE(otherStore) << error.message();
        auto other = data::Context::make(otherStore);
        auto row = other->existingObject(entity, key);
        ASSERT_TRUE(row) << entity << " " << key;
        other->deleteObject(row);
        ASSERT_TRUE(other->save().isOk());
    }

    // Another program deletes the account with its rows and templates, in one transaction.
    void deleteAccountElsewhere(std::int64_t key)
    {
        base::Status error;
        auto otherStore = data::Store::open(context->store()->path(), recurringtest::modelWithPoison(), error);
        ASSERT_TRUE(otherStore) << error.message();
        auto other = data::Context::make(otherStore);
        auto account = other->existingObject("Account", key);
        ASSERT_TRUE(account);
        for (const char* entity : { "Expense", "Income", "RecurringTransactions" }) {
            data::FetchRequest request { entity };
            request.setPredicate(data::Predicate::format("account = %@", { account }));
            for (const auto& row : other->executeFetchEx(request, error))
                other->deleteObject(row);
            ASSERT_TRUE(error.isOk()) << error.message();
        }
        other->deleteObject(account);
        ASSERT_TRUE(other->save().isOk());
    }

    // What the file holds: each row with its account's name ("none" for an account that is not
    // there) and the templates.
    std::string stored()
    {
        std::string text;
        for (const char* entity : { "Expense", "Income", "RecurringTransactions", "RecurringAccountTransfer" }) {
            data::FetchRequest request { entity };
            base::Status error;
            auto count = context->countForFetchRequest(request, error);
            EXPECT_TRUE(error.isOk()) << error.message();
            text += std::string(entity) + " " + std::to_string(count.value_or(-1)) + "; ";
        }
        for (const char* entity : { "Expense", "Income" }) {
            data::FetchRequest request { entity };
            base::Status error;
            for (const auto& row : context->executeFetchEx(request, error)) {
                auto account = row->object("account");
                text += std::string(entity) + " " + row->decimal("amount").toString() + " in "
                    + (account && !account->isDeleted() ? account->text("name") : std::string("none")) + "; ";
            }
        }
        return text;
    }

public:
    std::shared_ptr<AccountRecord> cash;
    std::shared_ptr<AccountRecord> savings;
    std::shared_ptr<data::Object> lunch;
    std::shared_ptr<RecurringTransactions> rent; // made by a case that edits a template
};

ExpenseData newExpense(const std::shared_ptr<AccountRecord>& account, const char* category, bool repeats)
{
    ExpenseData record;
    record.accounts_ = account;
    record.amount_ = dec("7");
    record.category_ = category;
    record.date_ = at(2026, 3, 14, 9);
    record.transactionType_ = "Expense";
    if (repeats) {
        record.isRecurring_ = true;
        record.recurringType_ = RepeatType::Monthly;
        record.lastRecurringDate_ = record.date_;
    }
    return record;
}

IncomeData newIncome(const std::shared_ptr<AccountRecord>& account, const char* category)
{
    IncomeData record;
    record.accounts_ = account;
    record.amount_ = dec("300");
    record.category_ = category;
    record.date_ = at(2026, 3, 14, 9);
    record.transactionType_ = "Income";
    return record;
}

TransactionEdit editOf(
    const std::shared_ptr<data::Object>& row, const std::shared_ptr<AccountRecord>& account, const char* category)
{
    TransactionEdit edit;
    edit.account = account;
    edit.amount = dec("5");
    edit.category = category;
    edit.date = row->date("date");
    edit.comments = "Dinner";
    return edit;
}

// What another program deletes before the save is written.
enum class Deleted { Nothing, Savings, Travel, SavingsTakenAgain };

struct SaveCase {
    const char* name;
    Deleted deleted;
    // The save, on the account that may be deleted and the category that may be deleted.
    std::function<base::Status(StoredReferenceTest& test, Missing* missing)> save;
    std::optional<Missing> refused; // nothing: the save goes in
    // Made before the other program deletes anything: what the save then changes.
    std::function<void(StoredReferenceTest& test)> prepare = {};
};

} // namespace

TEST_F(StoredReferenceTest, ASaveWritesNothingWhenItsAccountOrCategoryWasDeletedElsewhere)
{
    const auto expenseOn = [](bool repeats, const char* category) {
        return [=](StoredReferenceTest& test, Missing* missing) {
            return IncomeExpDBInterface().saveExpense(newExpense(test.savings, category, repeats), nullptr, missing);
        };
    };
    const auto incomeOn = [](StoredReferenceTest& test, Missing* missing) {
        return IncomeExpDBInterface().saveIncome(newIncome(test.savings, "Salary"), nullptr, missing);
    };
    const auto transferTo = [](StoredReferenceTest& test, Missing* missing) {
        return IncomeExpDBInterface().bookAccountTransfer(test.cash, test.savings, dec("25"), "Account Transfer",
            at(2026, 3, 14, 9), RepeatType::None, std::nullopt, "None", "", missing);
    };
    const auto transferFrom = [](StoredReferenceTest& test, Missing* missing) {
        return IncomeExpDBInterface().bookAccountTransfer(test.savings, test.cash, dec("25"), "Account Transfer",
            at(2026, 3, 14, 9), RepeatType::Monthly, std::nullopt, "None", "", missing);
    };
    const auto editInto = [](const char* category) {
        return [=](StoredReferenceTest& test, Missing* missing) {
            return TransactionEditControl().applyEdit(test.lunch, editOf(test.lunch, test.savings, category), missing);
        };
    };
    // A monthly expense template on the account that may be deleted, and the edit of its amount
    // and category.
    const auto rentOnSavings = [](StoredReferenceTest& test) {
        ASSERT_TRUE(IncomeExpDBInterface().saveExpense(newExpense(test.savings, "Food", true), nullptr).isOk());
        data::FetchRequest request { "RecurringTransactions" };
        base::Status error;
        auto found = test.savings->context()->executeFetchEx(request, error);
        ASSERT_EQ(found.size(), 1u) << error.message();
        test.rent = std::dynamic_pointer_cast<RecurringTransactions>(found.front());
        ASSERT_TRUE(test.rent);
    };
    const auto templateEdit = [](const char* category) {
        return [=](StoredReferenceTest& test, Missing* missing) {
            RecurringTemplateEdit::Values values;
            values.amount = dec("9");
            values.category = category;
            return RecurringTemplateEdit().updateValues(test.rent, values, missing);
        };
    };
    const Missing savingsGone { Missing::What::Account, "Euro Savings" };
    const Missing travelGone { Missing::What::Category, "Travel" };
    const SaveCase cases[] = {
        { "an expense", Deleted::Savings, expenseOn(false, "Food"), savingsGone },
        { "a repeating expense and its template", Deleted::Savings, expenseOn(true, "Food"), savingsGone },
        { "an income", Deleted::Savings, incomeOn, savingsGone },
        { "a transfer into it", Deleted::Savings, transferTo, savingsGone },
        { "a repeating transfer out of it", Deleted::Savings, transferFrom, savingsGone },
        { "an edit moving a row into it", Deleted::Savings, editInto("Food"), savingsGone },
        // Its key given to a new account is not the account the form showed.
        { "an expense, the key taken again", Deleted::SavingsTakenAgain, expenseOn(false, "Food"), savingsGone },
        { "an expense of a deleted category", Deleted::Travel, expenseOn(false, "Travel"), travelGone },
        { "an edit to a deleted category", Deleted::Travel, editInto("Travel"), travelGone },
        { "a template edit, its account gone", Deleted::Savings, templateEdit("Food"), savingsGone, rentOnSavings },
        { "a template edit to a deleted category", Deleted::Travel, templateEdit("Travel"), travelGone, rentOnSavings },
        // What stays is saved as before.
        { "an expense, all there", Deleted::Nothing, expenseOn(true, "Travel"), std::nullopt },
        { "an income, all there", Deleted::Nothing, incomeOn, std::nullopt },
        { "a transfer, all there", Deleted::Nothing, transferTo, std::nullopt },
        { "an edit, all there", Deleted::Nothing, editInto("Travel"), std::nullopt },
        { "a template edit, all there", Deleted::Nothing, templateEdit("Travel"), std::nullopt, rentOnSavings },
        { "an edit keeping its account, another category gone", Deleted::Travel,
            [](StoredReferenceTest& test, Missing* missing) {
                return TransactionEditControl().applyEdit(test.lunch, editOf(test.lunch, nullptr, "Food"), missing);
            },
            std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case.
        TearDown();
        context.reset();
        cash = savings = nullptr;
        lunch = nullptr;
        rent = nullptr;
        for (const char* suffix : { "", "-wal", "-shm" })
            std::filesystem::remove(base::Paths::documents() / (std::string("PurseApp.sqlite") + suffix));
        SetUp();
        if (c.prepare)
            c.prepare(*this);
        const auto savingsKey = savings->id();
        switch (c.deleted) {
        case Deleted::Nothing:
            break;
        case Deleted::Savings:
            deleteAccountElsewhere(savingsKey);
            break;
        case Deleted::SavingsTakenAgain: {
            deleteElsewhere("Account", savingsKey);
            base::Status error;
            auto otherStore = data::Store::open(context->store()->path(), recurringtest::modelWithPoison(), error);
            ASSERT_TRUE(otherStore);
            auto other = data::Context::make(otherStore);
            auto taken = other->insertNewObject("Account");
            ASSERT_TRUE(taken);
            taken->setValue("name", "Holiday");
            taken->setValue("accountId", "Holiday-id");
            ASSERT_TRUE(other->save().isOk());
            ASSERT_EQ(taken->id(), savingsKey) << "the store gives a freed key again";
            break;
        }
        case Deleted::Travel: {
            data::FetchRequest request { "ExpenseCategory" };
            request.setPredicate(data::Predicate::format("name == %@", { std::string("Travel") }));
            base::Status error;
            auto rows = context->executeFetchEx(request, error);
            ASSERT_EQ(rows.size(), 1u);
            deleteElsewhere("ExpenseCategory", rows.front()->id());
            break;
        }
        }
        const auto before = stored();
        Missing missing;
        auto saved = c.save(*this, &missing);
        if (c.refused) {
            EXPECT_EQ(saved.kind(), base::Status::Kind::NotFound) << saved.message();
            EXPECT_EQ(missing, *c.refused) << missing.name;
            EXPECT_NE(saved.message().find("\"" + c.refused->name + "\""), std::string::npos) << saved.message();
            EXPECT_FALSE(context->hasChanges());
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(stored().find(" in none"), std::string::npos) << stored();
        } else {
            EXPECT_TRUE(saved.isOk()) << saved.message();
            EXPECT_NE(stored(), before);
            EXPECT_EQ(missing.name, "");
        }
    }
}

// The checks of what a save refers to run inside its own write transaction, so that nothing
// another program deletes can come between a check and the commit: a check made before the
// transaction began let a delete in there, and the save then wrote its rows into an account that
// was gone. Here another program tries to delete the account, with its rows, right after each
// check of each kind of save: it must wait for the save's commit and is refused; the save goes in
// whole, in the account, and the account can be deleted afterwards.
TEST_F(StoredReferenceTest, NoDeleteComesBetweenASavesCheckAndItsCommit)
{
    struct Case {
        const char* name;
        std::function<base::Status(StoredReferenceTest& test)> save;
    };
    const Case cases[] = {
        { "an expense",
            [](StoredReferenceTest& test) {
                return IncomeExpDBInterface().saveExpense(newExpense(test.savings, "Food", false), nullptr);
            } },
        { "a repeating expense",
            [](StoredReferenceTest& test) {
                return IncomeExpDBInterface().saveExpense(newExpense(test.savings, "Food", true), nullptr);
            } },
        { "a transfer into it",
            [](StoredReferenceTest& test) {
                return IncomeExpDBInterface().bookAccountTransfer(test.cash, test.savings, dec("25"),
                    "Account Transfer", at(2026, 3, 14, 9), RepeatType::None, std::nullopt, "None", "");
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The other program's connection is opened before the save takes the store's write lock.
        base::Status error;
        auto otherStore = data::Store::open(context->store()->path(), recurringtest::modelWithPoison(), error);
        ASSERT_TRUE(otherStore) << error.message();
        auto other = data::Context::make(otherStore);
        const auto savingsKey = savings->id();
        std::vector<std::string> attempts;
        const auto bound = data::Store::writeWaitBound();
        StoredReferences::setAfterCheckForTesting([&] {
            data::Store::setWriteWaitBound(std::chrono::milliseconds(100));
            auto account = other->existingObject("Account", savingsKey);
            if (!account) {
                attempts.push_back("not found");
                return;
            }
            for (const char* entity : { "Expense", "Income", "RecurringTransactions" }) {
                data::FetchRequest request { entity };
                request.setPredicate(data::Predicate::format("account = %@", { account }));
                base::Status fetched;
                for (const auto& row : other->executeFetchEx(request, fetched))
                    other->deleteObject(row);
            }
            other->deleteObject(account);
            (void)other->save();
            other->rollback();
            // What the file holds now tells whether the delete went in.
            data::FetchRequest still { "Account" };
            still.setPredicate(data::Predicate::format("accountId == %@", { std::string("Euro Savings-id") }));
            base::Status counted;
            attempts.push_back(other->countForFetchRequest(still, counted).value_or(0) == 1 ? "waited" : "deleted");
            data::Store::setWriteWaitBound(bound);
        });
        auto saved = c.save(*this);
        StoredReferences::setAfterCheckForTesting({});
        data::Store::setWriteWaitBound(bound);
        EXPECT_TRUE(saved.isOk()) << saved.message();
        ASSERT_FALSE(attempts.empty()) << "the save checked nothing";
        EXPECT_EQ(std::count(attempts.begin(), attempts.end(), "waited"), std::ptrdiff_t(attempts.size()))
            << "a delete came between a check and the commit: " << attempts.front();
        EXPECT_EQ(stored().find(" in none"), std::string::npos) << stored();
        EXPECT_NE(stored().find(" in Euro Savings"), std::string::npos) << stored();
    }
    // Once the saves are in, the account goes with its rows as the other program asks.
    deleteAccountElsewhere(savings->id());
}
