#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/data/Context.h"
#include "platform/data/FetchRequest.h"

#include "accounts/AccountOpeningBalance.h"
#include "accounts/TransferDraft.h"
#include "store/AccountManager.h"
#include "store/tests/RepeatTypeText.h"
#include "store/tests/StoreTestSupport.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::StoreTest;

// Cash (USD) holds 20, Card (USD) nothing, Bank (EUR) 100; Gone (USD, 50) was deleted after it
// was picked, so the draft holds a record of an account that is no longer there.
class Transfer : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        for (const auto& [name, currency, opening] : { std::tuple { "Cash", "USD", "20" }, { "Card", "USD", "0" },
                 { "Bank", "EUR", "100" }, { "Gone", "USD", "50" } }) {
            auto account = AccountManager().addAccountWithName(name, base::Clock::now(), currency, 0);
            ASSERT_TRUE(account) << name;
            ASSERT_TRUE(AccountOpeningBalance().saveInitialBal(account, true, dec(opening)).isOk()) << name;
            accounts[name] = account;
        }
        ASSERT_TRUE(AccountManager().deleteAccount(accounts["Gone"]).isOk());
        ASSERT_TRUE(accounts["Gone"]->isDeleted());
    }

    // The account of this name, or nothing for "".
    std::shared_ptr<AccountRecord> account(const std::string& name) { return name.empty() ? nullptr : accounts[name]; }

    // "Expense Account Transfer 5 Cash; Income Account Transfer 5 Card; template Weekly until 2026-06-01":
    // what the transfers booked, so that a failure shows all of it.
    std::string booked()
    {
        std::string text;
        for (const char* entity : { "Expense", "Income" }) {
            data::FetchRequest request { entity };
            request.setPredicate(
                data::Predicate::format("category == %@", { std::string(TransferDraft::kTransferCategory) }));
            base::Status error;
            for (const auto& row : context->executeFetchEx(request, error)) {
                const auto account = row->valueForKey("account").object();
                text += std::string(entity) + " " + row->decimal("amount").toString() + " "
                    + (account ? account->text("name") : "?") + "; ";
            }
        }
        data::FetchRequest request { "RecurringAccountTransfer" };
        base::Status error;
        for (const auto& row : context->executeFetchEx(request, error))
            text += "template " + row->text("recurringType")
                + (row->valueForKey("endDate").isNull() ? " forever" : " with end") + "; ";
        return text;
    }

    std::map<std::string, std::shared_ptr<AccountRecord>> accounts;
};

struct DraftCase {
    const char* name;
    const char* from;
    const char* to;
    const char* amount; // as typed
    const char* received; // as typed; read between two currencies
    const char* recurring;
    std::optional<base::Date> until;
    const char* refusal; // "" when the draft can be booked
    bool missingInput; // a refusal the full-screen form offers to discard
};

TransferDraft draftOf(
    const DraftCase& c, const std::shared_ptr<AccountRecord>& from, const std::shared_ptr<AccountRecord>& to)
{
    TransferDraft draft;
    draft.fromAccount_ = from;
    draft.toAccount_ = to;
    draft.amount_ = TransferDraft::amountOfTyped(c.amount);
    draft.receivedAmount_ = TransferDraft::amountOfTyped(c.received);
    draft.date_ = at(2026, 3, 14, 10);
    // An empty text stands for a repetition never chosen: the draft's own default.
    if (*c.recurring)
        draft.recurringType_ = storetest::repeatType(c.recurring);
    draft.recurringUntil_ = c.until;
    return draft;
}

const char* const kSelectAccounts = "Please select the accounts to transfer between.";
const char* const kEnterAmount = "Please enter the amount to transfer.";
const char* const kGone
    = "The account \"Gone\" was deleted by another program. Choose another account for this transfer.";

const DraftCase kDraftCases[] = {
    { "no accounts", "", "", "5", "", "None", {}, kSelectAccounts, true },
    { "no target", "Cash", "", "5", "", "None", {}, kSelectAccounts, true },
    { "no source", "", "Card", "5", "", "None", {}, kSelectAccounts, true },
    // An account deleted since it was chosen is named, so the user knows which one to choose again.
    { "deleted source", "Gone", "Card", "5", "", "None", {}, kGone, false },
    { "deleted target", "Cash", "Gone", "5", "", "None", {}, kGone, false },
    { "same account", "Cash", "Cash", "5", "", "None", {}, "Please select two different accounts", false },
    { "no amount", "Cash", "Card", "", "", "None", {}, kEnterAmount, true },
    { "amount 0", "Cash", "Card", "0", "", "None", {}, kEnterAmount, true },
    { "amount unreadable", "Cash", "Card", "1x", "", "None", {}, kEnterAmount, true },
    { "amount below 0", "Cash", "Card", "-3", "", "None", {}, kEnterAmount, true },
    { "two currencies, nothing received", "Bank", "Cash", "40.5", "0", "None", {},
        "Please enter the amount received, in the currency of the account it goes to.", true },
    { "two currencies repeating", "Bank", "Cash", "40.5", "44", "Monthly", {},
        "A repeating transfer needs two accounts of the same currency.", false },
    { "end before start", "Cash", "Card", "5", "", "Monthly", at(2026, 3, 1),
        "Select an end date greater than start date", false },
    // 20.01 is one cent more than Cash holds: the check is exact.
    { "more than the balance", "Cash", "Card", "20.01", "", "None", {},
        "Negative Balance is not allowed during transfer", false },
    { "the whole balance", "Cash", "Card", "20", "", "None", {}, "", false },
    { "amount typed with a trailing point", "Cash", "Card", "12.", "", "None", {}, "", false },
    { "two currencies with the amount received", "Bank", "Cash", "40.5", "44", "None", {}, "", false },
    // An end only counts while the transfer repeats.
    { "an end without repetition", "Cash", "Card", "5", "", "None", at(2026, 3, 1), "", false },
    { "an empty repetition is none", "Bank", "Cash", "40.5", "44", "", {}, "", false },
};

TEST_F(Transfer, ValidateRefusesWithTheMessageTheScreensShow)
{
    for (const auto& c : kDraftCases) {
        const auto draft = draftOf(c, account(c.from), account(c.to));
        const auto checked = draft.validate();
        EXPECT_EQ(checked.isOk() ? std::string() : checked.message(), c.refusal) << c.name;
        EXPECT_EQ(draft.isMissingInput(), c.missingInput) << c.name;
    }
    EXPECT_EQ(booked(), "") << "validating books nothing";
}

TEST_F(Transfer, SaveBooksOnlyWhatValidateAllows)
{
    for (const auto& c : kDraftCases) {
        if (*c.refusal == '\0')
            continue;
        const auto saved = draftOf(c, account(c.from), account(c.to)).save();
        EXPECT_FALSE(saved.isOk()) << c.name;
        EXPECT_EQ(saved.message(), c.refusal) << c.name;
    }
    EXPECT_EQ(booked(), "");
}

// The popup passed its repetition to the store as it was, and the store takes anything but
// "None" for a repetition: an empty one booked a template of no type. No repetition, spelt either
// way, books the two legs alone; a repetition books its template with the end only it carries.
TEST_F(Transfer, SaveBooksTheLegsAndATemplateOnlyForARepetition)
{
    struct SaveCase {
        const char* recurring;
        std::optional<base::Date> until;
        const char* booked;
    };
    const SaveCase cases[] = {
        { "None", at(2026, 6, 1), "Expense 5 Cash; Income 5 Card; " },
        { "", {}, "Expense 5 Cash; Income 5 Card; " },
        { "Weekly", {}, "Expense 5 Cash; Income 5 Card; template Weekly forever; " },
        { "Monthly", at(2026, 6, 1), "Expense 5 Cash; Income 5 Card; template Monthly with end; " },
    };
    for (const auto& c : cases) {
        const DraftCase input { c.recurring, "Cash", "Card", "5", "", c.recurring, c.until, "", false };
        const auto saved = draftOf(input, account("Cash"), account("Card")).save();
        ASSERT_TRUE(saved.isOk()) << "'" << c.recurring << "': " << saved.message();
        EXPECT_EQ(booked(), c.booked) << "'" << c.recurring << "'";
        for (const char* entity : { "Expense", "Income", "RecurringAccountTransfer" }) {
            data::FetchRequest request { entity };
            if (std::string(entity) != "RecurringAccountTransfer")
                request.setPredicate(
                    data::Predicate::format("category == %@", { std::string(TransferDraft::kTransferCategory) }));
            base::Status error;
            for (const auto& row : context->executeFetchEx(request, error))
                context->deleteObject(row);
        }
        ASSERT_TRUE(context->save().isOk());
    }
}

// Between two currencies each leg is booked in its own account's currency: 40.5 euros leave,
// 44 dollars arrive.
TEST_F(Transfer, SaveBooksTheAmountReceivedBetweenTwoCurrencies)
{
    const DraftCase input { "two currencies", "Bank", "Cash", "40.5", "44", "None", {}, "", false };
    ASSERT_TRUE(draftOf(input, account("Bank"), account("Cash")).save().isOk());
    EXPECT_EQ(booked(), "Expense 40.5 Bank; Income 44 Cash; ");
}

} // namespace
