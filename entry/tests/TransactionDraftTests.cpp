#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/data/Context.h"
#include "platform/data/FetchRequest.h"

#include "entry/TransactionDraft.h"
#include "recurring/tests/RecurringTestSupport.h"
#include "store/AccountManager.h"
#include "store/IncomeExpDBInterface.h"
#include "store/tests/RepeatTypeText.h"

namespace {

using recurringtest::at;
using recurringtest::dec;
using recurringtest::RecurringTest;
using Kind = TransactionDraft::Kind;
using Problem = TransactionDraft::Problem;

// Today is 14 March 2026. Cash is the account the drafts go into.
class Draft : public RecurringTest {
protected:
    void SetUp() override
    {
        RecurringTest::SetUp();
        base::Clock::set(at(2026, 3, 14, 12));
        cash = AccountManager().addAccountWithName("Cash", base::Clock::now(), "USD", 0);
        ASSERT_TRUE(cash);
        makeCategory("ExpenseCategory", "Food");
        makeCategory("ExpenseCategory", "Rent");
        makeCategory("IncomeCategory", "Salary");
    }

    // "Expense 12.5 Food Cash; template Monthly with end; ": what is stored, so that a failure shows all of it.
    std::string stored()
    {
        std::string text;
        for (const char* entity : { "Expense", "Income" }) {
            data::FetchRequest request { entity };
            base::Status error;
            for (const auto& row : context->executeFetchEx(request, error)) {
                const auto account = row->valueForKey("account").object();
                text += std::string(entity) + " " + row->decimal("amount").toString() + " " + row->text("category")
                    + " " + (account ? account->text("name") : "?") + "; ";
            }
        }
        data::FetchRequest request { "RecurringTransactions" };
        base::Status error;
        for (const auto& row : context->executeFetchEx(request, error))
            text += "template " + row->text("recurringType")
                + (row->valueForKey("endDate").isNull() ? " forever" : " with end") + "; ";
        return text;
    }

    std::shared_ptr<AccountRecord> cash;
};

struct DraftCase {
    const char* name;
    std::optional<base::Decimal> amount;
    const char* category;
    base::Date date;
    const char* recurring;
    std::optional<base::Date> until;
    bool farDateConfirmed;
    Problem problem;
    std::string refusal; // "" when the draft can be saved
};

const base::Date kToday = at(2026, 3, 14, 10);
const std::string kAmount = "Please enter an amount greater than 0.";
const std::string kCategory
    = "Please choose a category. If the list is empty, tap Category and add one with \"New Category\".";
const std::string kEndDate = "Select an end date greater than start date";

std::string farDate(const char* dateText)
{
    return std::string("This transaction is dated ") + dateText + ", far from today. Save it with this date?";
}

const DraftCase kDraftCases[] = {
    { "no amount", std::nullopt, "Food", kToday, "None", {}, false, Problem::Amount, kAmount },
    { "amount 0", dec("0"), "Food", kToday, "None", {}, false, Problem::Amount, kAmount },
    { "amount below 0", dec("-5"), "Food", kToday, "None", {}, false, Problem::Amount, kAmount },
    { "no category", dec("12.5"), "", kToday, "None", {}, false, Problem::Category, kCategory },
    { "blank category", dec("12.5"), " \t ", kToday, "None", {}, false, Problem::Category, kCategory },
    { "end before start", dec("12.5"), "Food", kToday, "Monthly", at(2026, 3, 1), false, Problem::EndDate, kEndDate },
    { "far ahead", dec("12.5"), "Food", at(2035, 1, 1, 9), "None", {}, false, Problem::FarDate,
        farDate("01-Jan-2035") },
    { "a year and two days ahead", dec("12.5"), "Food", at(2027, 3, 16, 9), "None", {}, false, Problem::FarDate,
        farDate("16-Mar-2027") },
    { "a year and two days back", dec("12.5"), "Food", at(2025, 3, 12, 9), "None", {}, false, Problem::FarDate,
        farDate("12-Mar-2025") },
    // The checks come in this order: the first one that fails speaks.
    { "amount 0 and no category", dec("0"), "", kToday, "None", {}, false, Problem::Amount, kAmount },
    { "no category and end before start", dec("12.5"), "", kToday, "Monthly", at(2026, 3, 1), false, Problem::Category,
        kCategory },
    { "end before start and far", dec("12.5"), "Food", at(2035, 1, 1, 9), "Monthly", at(2034, 1, 1), false,
        Problem::EndDate, kEndDate },
    // Saved.
    { "one cent", dec("0.01"), "Food", kToday, "None", {}, false, Problem::None, "" },
    { "within a year ahead", dec("12.5"), "Food", at(2027, 3, 13, 9), "None", {}, false, Problem::None, "" },
    { "within a year back", dec("12.5"), "Food", at(2025, 3, 15, 9), "None", {}, false, Problem::None, "" },
    { "far, confirmed", dec("12.5"), "Food", at(2035, 1, 1, 9), "None", {}, true, Problem::None, "" },
    { "end on the start day", dec("12.5"), "Food", kToday, "Monthly", kToday, false, Problem::None, "" },
    // An end only counts while the transaction repeats.
    { "an end without repetition", dec("12.5"), "Food", kToday, "None", at(2026, 3, 1), false, Problem::None, "" },
};

TransactionDraft draftOf(const DraftCase& c, Kind kind, const std::shared_ptr<AccountRecord>& account)
{
    TransactionDraft draft;
    draft.kind_ = kind;
    draft.account_ = account;
    draft.amount_ = c.amount;
    draft.category_ = c.category;
    draft.date_ = c.date;
    draft.recurringType_ = storetest::repeatType(c.recurring);
    draft.recurringUntil_ = c.until;
    draft.farDateConfirmed_ = c.farDateConfirmed;
    draft.comments_ = "lunch";
    return draft;
}

TEST_F(Draft, ValidateRefusesWithTheMessageTheFormShows)
{
    for (const auto& c : kDraftCases) {
        const auto draft = draftOf(c, Kind::Expense, cash);
        const auto checked = draft.validate();
        EXPECT_EQ(checked.isOk() ? std::string() : checked.message(), c.refusal) << c.name;
        EXPECT_EQ(draft.problem(), c.problem) << c.name;
    }
    EXPECT_EQ(stored(), "") << "validating stores nothing";
}

// A refused draft stores nothing and remembers no category; each allowed one stores its row and
// remembers its category for its kind.
TEST_F(Draft, SaveStoresOnlyWhatValidateAllows)
{
    for (const auto& c : kDraftCases) {
        if (!c.refusal.empty()) {
            for (Kind kind : { Kind::Expense, Kind::Income }) {
                const auto saved = draftOf(c, kind, cash).save();
                EXPECT_FALSE(saved.isOk()) << c.name;
                EXPECT_EQ(saved.message(), c.refusal) << c.name;
            }
        }
    }
    EXPECT_EQ(stored(), "");
    EXPECT_FALSE(TransactionDraft::lastSavedCategory(Kind::Expense));
    EXPECT_FALSE(TransactionDraft::lastSavedCategory(Kind::Income));

    const DraftCase expense { "expense", dec("12.5"), "Food", kToday, "None", {}, false, Problem::None, "" };
    const auto saved = draftOf(expense, Kind::Expense, cash).save();
    ASSERT_TRUE(saved.isOk()) << saved.message();
    EXPECT_EQ(stored(), "Expense 12.5 Food Cash; ");
    EXPECT_EQ(TransactionDraft::lastSavedCategory(Kind::Expense).value_or(""), "Food");
    EXPECT_FALSE(TransactionDraft::lastSavedCategory(Kind::Income)) << "an expense is not an income's category";

    const DraftCase income { "income", dec("300"), "Salary", kToday, "None", {}, false, Problem::None, "" };
    ASSERT_TRUE(draftOf(income, Kind::Income, cash).save().isOk());
    EXPECT_EQ(stored(), "Expense 12.5 Food Cash; Income 300 Salary Cash; ");
    EXPECT_EQ(TransactionDraft::lastSavedCategory(Kind::Income).value_or(""), "Salary");
    EXPECT_EQ(TransactionDraft::lastSavedCategory(Kind::Expense).value_or(""), "Food");
    // The key is on disk, where the next start of the app reads it.
    ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(30)));
    EXPECT_EQ(
        base::Defaults(base::Paths::preferences() / "standard.json").stringForKey("kLastSelectedIncomeCategoryName"),
        "Salary");
}

// The row keeps the draft's values; a repetition stores its template with the end only it carries.
TEST_F(Draft, SaveStoresTheRowAndATemplateOnlyForARepetition)
{
    struct SaveCase {
        const char* recurring;
        std::optional<base::Date> until;
        const char* stored;
    };
    const SaveCase cases[] = {
        { "None", at(2026, 6, 1), "Expense 7 Rent Cash; " },
        { "Weekly", {}, "Expense 7 Rent Cash; template Weekly forever; " },
        { "Monthly", at(2026, 6, 1), "Expense 7 Rent Cash; template Monthly with end; " },
    };
    for (const auto& c : cases) {
        const DraftCase input { c.recurring, dec("7"), "Rent", kToday, c.recurring, c.until, false, Problem::None, "" };
        const auto saved = draftOf(input, Kind::Expense, cash).save();
        ASSERT_TRUE(saved.isOk()) << c.recurring << ": " << saved.message();
        EXPECT_EQ(stored(), c.stored) << c.recurring;
        data::FetchRequest request { "Expense" };
        base::Status error;
        auto rows = context->executeFetchEx(request, error);
        ASSERT_EQ(rows.size(), 1u) << c.recurring;
        EXPECT_EQ(rows[0]->date("date"), kToday) << c.recurring;
        EXPECT_EQ(rows[0]->text("comments"), "lunch") << c.recurring;
        EXPECT_EQ(rows[0]->object("recurring") != nullptr, std::string(c.recurring) != "None") << c.recurring;
        for (const char* entity : { "Expense", "RecurringTransactions" }) {
            data::FetchRequest all { entity };
            for (const auto& row : context->executeFetchEx(all, error))
                context->deleteObject(row);
        }
        ASSERT_TRUE(context->save().isOk());
    }
}

// "Food 3" for the use counter of Food at 3; "" when the category has none.
std::string useCountOf(const std::shared_ptr<data::Context>& context, const std::string& category)
{
    data::FetchRequest request { "FrequentExpenseCategoryRecord" };
    base::Status error;
    for (const auto& row : context->executeFetchEx(request, error)) {
        if (row->text("name") == category)
            return category + " " + std::to_string(row->integer("count"));
    }
    return "";
}

// A save the store refuses answers the store's reason and leaves nothing stored.
TEST_F(Draft, SaveAnswersTheStoresRefusal)
{
    const DraftCase input { "store fails", dec("7"), "Rent", kToday, "Monthly", {}, false, Problem::None, "" };
    poisonNextSave();
    const auto saved = draftOf(input, Kind::Expense, cash).save();
    EXPECT_FALSE(saved.isOk());
    EXPECT_FALSE(saved.message().empty());
    context->rollback();
    EXPECT_EQ(stored(), "");
    // Nor is its category remembered for the next form, or counted as used: the next form would
    // offer a category of a transaction that is not there.
    EXPECT_FALSE(TransactionDraft::lastSavedCategory(Kind::Expense));
    EXPECT_EQ(useCountOf(context, "Rent"), "");
}

// The older pushed form saves without remembering the category or counting its use; the Add
// form does both.
TEST_F(Draft, WhatASaveRecordsOfItsCategory)
{
    const DraftCase input { "pushed", dec("7"), "Food", kToday, "None", {}, false, Problem::None, "" };
    auto pushed = draftOf(input, Kind::Expense, cash);
    pushed.categoryUse_ = TransactionDraft::CategoryUse::NotRecorded;
    ASSERT_TRUE(pushed.save().isOk());
    EXPECT_EQ(stored(), "Expense 7 Food Cash; ");
    EXPECT_FALSE(TransactionDraft::lastSavedCategory(Kind::Expense));
    EXPECT_EQ(useCountOf(context, "Food"), "");

    ASSERT_TRUE(draftOf(input, Kind::Expense, cash).save().isOk());
    EXPECT_EQ(TransactionDraft::lastSavedCategory(Kind::Expense).value_or(""), "Food");
    EXPECT_EQ(useCountOf(context, "Food"), "Food 1");
}

// Both History editors save an edit through the draft: each refusal comes back with its kind,
// which the screens switch on, and the message they show; nothing is written then.
TEST_F(Draft, AnEditAnswersItsRefusalByKind)
{
    auto bank = AccountManager().addAccountWithName("Bank", base::Clock::now(), "USD", 0);
    ASSERT_TRUE(bank);
    const DraftCase original { "original", dec("12.5"), "Food", kToday, "None", {}, false, Problem::None, "" };
    ASSERT_TRUE(draftOf(original, Kind::Expense, cash).save().isOk());
    ASSERT_TRUE(IncomeExpDBInterface()
                    .bookAccountTransfer(cash, bank, dec("5"), "Account Transfer", kToday, RepeatType::None,
                        std::nullopt, std::string(ReminderOffsets::kNoReminder), "")
                    .isOk());
    std::shared_ptr<data::Object> food, transferLeg;
    data::FetchRequest request { "Expense" };
    base::Status error;
    for (const auto& row : context->executeFetchEx(request, error))
        (row->text("category") == "Food" ? food : transferLeg) = row;
    ASSERT_TRUE(food && transferLeg);

    struct EditCase {
        const char* name;
        bool transferSide;
        std::optional<base::Decimal> amount;
        const char* recurring;
        std::optional<base::Date> until;
        Problem problem;
        std::string message;
    };
    const std::string kTransferSide = "This transaction is one side of a transfer with Bank. To change its amount or "
                                      "date, delete the transfer and make it again.";
    const EditCase cases[] = {
        { "amount 0", false, dec("0"), "None", {}, Problem::Amount, kAmount },
        { "no amount", false, std::nullopt, "None", {}, Problem::Amount, kAmount },
        { "end before start", false, dec("20"), "Monthly", at(2026, 3, 1), Problem::EndDate, kEndDate },
        { "one side of a transfer", true, dec("6"), "None", {}, Problem::TransferSide, kTransferSide },
    };
    for (const auto& c : cases) {
        auto edit = draftOf({ c.name, c.amount, "Food", kToday, c.recurring, c.until, false, Problem::None, "" },
            Kind::Expense, nullptr);
        edit.row_ = c.transferSide ? transferLeg : food;
        const auto saved = edit.save();
        EXPECT_EQ(saved.problem, c.problem) << c.name;
        EXPECT_EQ(saved.message(), c.message) << c.name;
    }
    EXPECT_EQ(food->decimal("amount"), dec("12.5"));
    EXPECT_EQ(transferLeg->decimal("amount"), dec("5"));

    // An edited row is the user's own: neither a far date nor its category is asked about.
    auto edit = draftOf({ "far", dec("20"), "Rent", at(2035, 1, 1, 9), "Monthly", {}, false, Problem::None, "" },
        Kind::Expense, nullptr);
    edit.row_ = food;
    const auto saved = edit.save();
    ASSERT_EQ(saved.problem, Problem::None) << saved.message();
    EXPECT_EQ(food->decimal("amount"), dec("20"));
    EXPECT_EQ(food->date("date"), at(2035, 1, 1, 9));
    ASSERT_TRUE(food->object("recurring"));
    EXPECT_EQ(food->object("recurring")->text("recurringType"), "Monthly");
    EXPECT_FALSE(TransactionDraft::lastSavedCategory(Kind::Expense) == std::optional<std::string>("Rent"))
        << "an edit does not change the last category saved";

    // A failed save is NotSaved, with the store's reason, and leaves the row as it was.
    edit.amount_ = dec("30");
    poisonNextSave();
    const auto failed = edit.save();
    EXPECT_EQ(failed.problem, Problem::NotSaved);
    EXPECT_FALSE(failed.message().empty());
    EXPECT_EQ(food->decimal("amount"), dec("20"));
}

} // namespace
