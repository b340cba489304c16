#include <fstream>
#include <functional>
#include <iterator>
#include <signal.h>
#include <sys/resource.h>

#include "platform/base/Log.h"
#include "platform/base/Paths.h"

#include "StoreTestSupport.h"
#include "store/AccountManager.h"
#include "store/ExpenseCategoryControl.h"
#include "store/ExpenseControl.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RepeatType.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::modelWithPoison;
using storetest::StoreTest;

class FailedWrites : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        account = makeAccount("Cash", 1);
        makeCategory("ExpenseCategory", "Food");
        makeCategory("IncomeCategory", "Salary");
    }

    ExpenseData expense(const char* amount, std::string comments = "Lunch")
    {
        ExpenseData record;
        record.accounts_ = account;
        record.amount_ = dec(amount);
        record.category_ = "Food";
        record.date_ = at(2026, 1, 14, 12);
        record.comments_ = std::move(comments);
        return record;
    }

    // What the file holds, and whether the cached total still equals its rows.
    std::string state()
    {
        return std::to_string(countOf("Expense")) + " expenses, " + std::to_string(countOf("Account")) + " accounts, "
            + std::to_string(countOf("ExpenseCategory")) + " categories, total "
            + account->decimal("totalExpense").toString() + " of "
            + ExpenseControl().getExpenseTotalForAccount(account).toString();
    }

    std::shared_ptr<AccountRecord> account;
};

struct Insert {
    const char* name;
    std::function<bool()> run; // true when the store took the change
};

// A save while another connection holds the store's write lock (BEGIN IMMEDIATE) past the busy
// timeout used to crash on the insert that came back empty. Now it fails like a failed save:
// nothing written, nothing left pending, and the same change succeeds once the lock is gone.
TEST_F(FailedWrites, InsertsWhileAnotherConnectionHoldsTheWriteLock)
{
    const Insert inserts[] = {
        { "an expense", [&] { return IncomeExpDBInterface().saveExpense(expense("12.50")).isOk(); } },
        { "an account",
            [&] { return AccountManager().addAccountWithName("Trip", at(2026, 1, 1), "EUR", 0) != nullptr; } },
        { "a category",
            [&] {
                ExpenseSubCategoryData category;
                category.name_ = "Books";
                return ExpenseCategoryControl().add(category, "Leisure").isOk();
            } },
    };
    base::Status error;
    auto otherStore = data::Store::open(context->store()->path(), modelWithPoison(), error);
    ASSERT_TRUE(otherStore) << error.message();
    auto other = data::Context::make(otherStore);
    for (const auto& insert : inserts) {
        SCOPED_TRACE(insert.name);
        auto before = state();
        ASSERT_TRUE(other->insertNewObject("UserDetails")); // holds the write lock until rolled back
        EXPECT_FALSE(insert.run());
        EXPECT_FALSE(context->hasChanges());
        EXPECT_EQ(state(), before);
        other->rollback();
        EXPECT_TRUE(insert.run());
        EXPECT_NE(state(), before);
    }
}

// A full disk (the file size limit of the process) fails saves without crashing and without
// leaving half a change; once there is room again, saving works.
TEST_F(FailedWrites, SavesOnAFullDisk)
{
    auto path = context->store()->path();
    auto wal = path;
    wal += "-wal";
    auto used = std::max(std::filesystem::file_size(path), std::filesystem::file_size(wal));
    struct rlimit original { };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = original;
    limited.rlim_cur = static_cast<rlim_t>(used + 64 * 1024);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    int saved = 0;
    bool failed = false;
    const std::string comments(2000, 'x');
    for (int i = 0; i < 2000 && !failed; ++i) {
        if (IncomeExpDBInterface().saveExpense(expense("1.25", comments)))
            ++saved;
        else
            failed = true;
    }
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &original), 0);
    signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failed) << "the size limit never stopped a save";
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(countOf("Expense"), static_cast<std::size_t>(saved));
    EXPECT_EQ(account->decimal("totalExpense"), ExpenseControl().getExpenseTotalForAccount(account));
    EXPECT_TRUE(IncomeExpDBInterface().saveExpense(expense("3")));
    EXPECT_EQ(countOf("Expense"), static_cast<std::size_t>(saved) + 1);
    EXPECT_EQ(account->decimal("totalExpense"), ExpenseControl().getExpenseTotalForAccount(account));
}

// Used to go wrong: every write of the facade answered a bare false, so the screens could only
// say "could not be saved" with no reason. Each write now answers why: the store's own words for
// a failed save, and the rule that refused what it was given.
TEST_F(FailedWrites, EachWriteOfTheFacadeSaysWhy)
{
    auto other = makeAccount("Bank");
    auto row
        = ExpenseControl().addNewExpenseWithAmount(dec("4"), "Food", at(2026, 1, 10, 12), "None", "", nullptr, account);
    ASSERT_TRUE(context->save().isOk());
    IncomeExpDBInterface facade;
    struct Write {
        const char* name;
        std::function<base::Status()> run;
    };
    const Write saves[] = {
        { "saveExpense", [&] { return facade.saveExpense(expense("12.50")); } },
        { "saveIncome",
            [&] {
                IncomeData income;
                static_cast<TransactionData&>(income) = expense("30");
                income.category_ = "Salary";
                return facade.saveIncome(income);
            } },
        { "addExpense", [&] { return facade.addExpense(expense("3"), nullptr); } },
        { "updateExpense",
            [&] {
                row->setValue("amount", dec("5"));
                return facade.updateExpense(row);
            } },
        { "updateAccountBalances", [&] { return facade.updateAccountBalances(); } },
        { "bookAccountTransfer",
            [&] {
                return facade.bookAccountTransfer(account, other, dec("5"), "Account Transfer", at(2026, 1, 14),
                    RepeatType::None, std::nullopt, "None", "");
            } },
        { "saveNewExpenseCategory", [&] { return facade.saveNewExpenseCategory("Books", 0); } },
    };
    for (const auto& write : saves) {
        SCOPED_TRACE(write.name);
        const auto before = state();
        poisonNextSave();
        auto status = write.run();
        EXPECT_FALSE(status.isOk());
        EXPECT_EQ(status.message(), "cannot save: Poison.mustBeSet is required but not set");
        EXPECT_FALSE(context->hasChanges());
        EXPECT_EQ(state(), before);
    }

    auto noAccount = expense("12.50");
    noAccount.accounts_ = nullptr;
    const struct {
        const char* name;
        std::function<base::Status()> run;
        const char* reason;
    } refusals[] = {
        { "amount 0", [&] { return facade.saveExpense(expense("0")); }, "The amount is missing or 0" },
        { "no account", [&] { return facade.saveExpense(noAccount); }, "The transaction has no account" },
        { "transfer to no account",
            [&] {
                return facade.bookAccountTransfer(account, nullptr, dec("5"), "Account Transfer", at(2026, 1, 14),
                    RepeatType::None, std::nullopt, "None", "");
            },
            "An account of the transfer is missing" },
        { "one currency, two amounts",
            [&] {
                return facade.bookAccountTransfer(account, other, dec("5"), dec("6"), "Account Transfer",
                    at(2026, 1, 14), RepeatType::None, std::nullopt, "None", "");
            },
            "Between accounts of one currency the amount received must be the amount sent" },
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const auto before = state();
        EXPECT_EQ(refusal.run().message(), refusal.reason);
        EXPECT_EQ(state(), before);
    }
}

// Used to go wrong: "Save Expense" took a pasted note of 204,800 bytes, and every backup made
// after it was one the restore refuses whole. A text past the store's bound is refused by each
// write, which fails, logs why and leaves the store as it was; a text at the bound is taken.
TEST_F(FailedWrites, ATextPastTheStoresBoundIsRefused)
{
    IncomeExpDBInterface facade;
    const std::string pasted(204800, 'n');
    const std::string atBound(PurseAppModel::kMaxTextBytes, 'n');
    const struct {
        const char* name;
        std::function<base::Status(const std::string& text)> run;
        const char* reason;
    } writes[] = {
        { "a note", [&](const std::string& text) { return facade.saveExpense(expense("12.50", text)); },
            "Expense.comments holds 204800 bytes, more than the 65536 a text may have" },
        { "a category's name", [&](const std::string& text) { return facade.saveNewExpenseCategory(text, 0); },
            "ExpenseCategory.name holds 204800 bytes" },
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.name);
        const auto before = state();
        auto status = write.run(pasted);
        EXPECT_FALSE(status.isOk());
        std::ifstream file(base::Paths::logs() / base::Log::fileName());
        const std::string log(std::istreambuf_iterator<char>(file), {});
        EXPECT_NE(log.find(write.reason), std::string::npos) << status.message();
        EXPECT_FALSE(context->hasChanges());
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(write.run(atBound).isOk());
        EXPECT_NE(state(), before);
    }
}

} // namespace
