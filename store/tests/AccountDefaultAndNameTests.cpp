#include "StoreTestSupport.h"
#include "store/AccountManager.h"
#include "store/IncomeExpDBInterface.h"
#include "store/tests/RepeatTypeText.h"

namespace {

using storetest::at;
using storetest::dec;
using storetest::StoreTest;

class AccountRules : public StoreTest {
protected:
    // "Cash 1, Bank 0, Card 1": a store where two accounts carry the flag, as a partly written
    // older change of the default account could leave it.
    std::string flags()
    {
        std::string text;
        for (const auto& account : AccountManager().getAccountList())
            text += (text.empty() ? "" : ", ") + account->text("name") + " "
                + std::to_string(account->integer("isDefault"));
        return text;
    }
};

// Moving the default used to clear only the account the caller thought was the default, so a
// second flagged account kept its flag.
TEST_F(AccountRules, SettingTheDefaultClearsEveryOtherFlagInOneSave)
{
    makeAccount("Cash", 1);
    auto bank = makeAccount("Bank", 0);
    makeAccount("Card", 1);
    ASSERT_TRUE(AccountManager().setDefaultAccount(bank).isOk());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(flags(), "Bank 1, Card 0, Cash 0");

    auto cash = AccountManager().getAccountForAccountName("Cash");
    poisonNextSave();
    EXPECT_FALSE(AccountManager().setDefaultAccount(cash).isOk());
    EXPECT_EQ(flags(), "Bank 1, Card 0, Cash 0");
}

TEST_F(AccountRules, NamesAreTakenIgnoringCaseAndSurroundingSpaces)
{
    auto cash = makeAccount("Cash");
    makeAccount("Bank Account");
    struct Case {
        const char* name;
        bool taken;
    };
    const Case cases[] = {
        { "Cash", true },
        { "cash", true },
        { "  CASH\t", true },
        { "bank account", true },
        { "Bank", false },
        { "Cashbox", false },
        { "Bank  Account", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountManager().isAccountNameTaken(c.name), c.taken) << c.name;
    // Renaming an account to a spelling of its own name is no clash.
    EXPECT_FALSE(AccountManager().isAccountNameTaken("CASH", cash));
    EXPECT_TRUE(AccountManager().isAccountNameTaken("bank account", cash));
}

// Deleting an account used to leave the reminder event of a repeating transfer it took part in.
// An account's id is its name with a UUID after it, and the store bounds the id as any text: the
// longest name is the bound less the UUID, and one byte more cannot be saved.
TEST_F(AccountRules, TheLongestNameLeavesRoomForTheId)
{
    auto longest = AccountManager().addAccountWithName(
        std::string(AccountManager::kMaxNameBytes, 'a'), at(2026, 1, 15), "USD", 0);
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->text("accountId").size(), PurseAppModel::kMaxTextBytes);
    EXPECT_FALSE(AccountManager().addAccountWithName(
        std::string(AccountManager::kMaxNameBytes + 1, 'b'), at(2026, 1, 15), "USD", 0));
}

TEST_F(AccountRules, DeletingAnAccountTakesItsTransfersWithTheirReminders)
{
    auto cash = makeAccount("Cash", 1);
    auto bank = makeAccount("Bank");
    ASSERT_TRUE(IncomeExpDBInterface().bookAccountTransfer(cash, bank, dec("2"), "Account Transfer", at(2026, 1, 12),
        RepeatType::Weekly, std::nullopt, "1 hour before", ""));
    data::FetchRequest request { "RecurringAccountTransfer" };
    base::Status error;
    auto templates = context->executeFetchEx(request, error);
    ASSERT_EQ(templates.size(), 1u);
    const auto reminder = templates.front()->text("notification");
    const auto hasReminder = [&] {
        for (const auto& event : calendar->events()) {
            if (event.identifier == reminder)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(hasReminder());

    ASSERT_TRUE(AccountManager().deleteAccount(bank).isOk());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(countOf("RecurringAccountTransfer"), 0u);
    // The debit leg in Cash stays: it is Cash's own row.
    EXPECT_EQ(countOf("Expense"), 1u);
    EXPECT_FALSE(hasReminder()) << "the transfer's reminder outlived the transfer";
}

} // namespace

namespace {

// A transfer with a reminder used to make one calendar event per leg (and one more for a
// repetition's template).
TEST_F(AccountRules, ATransferMakesOneReminder)
{
    auto cash = makeAccount("Cash", 1);
    auto bank = makeAccount("Bank");
    struct Case {
        const char* repeat;
        const char* reminderOn; // the entity whose row carries the event
    };
    const Case cases[] = { { "None", "Expense" }, { "Weekly", "RecurringAccountTransfer" } };
    for (const auto& c : cases) {
        const auto before = calendar->events().size();
        ASSERT_TRUE(IncomeExpDBInterface().bookAccountTransfer(cash, bank, dec("2"), "Account Transfer",
            at(2026, 1, 12), storetest::repeatType(c.repeat), std::nullopt, "1 hour before", ""))
            << c.repeat;
        EXPECT_EQ(calendar->events().size(), before + 1) << c.repeat;
        std::size_t carrying = 0;
        for (const char* entity : { "Income", "Expense", "RecurringAccountTransfer" }) {
            data::FetchRequest request { entity };
            base::Status error;
            for (const auto& row : context->executeFetchEx(request, error)) {
                if (row->text("notification") != "None") {
                    ++carrying;
                    EXPECT_EQ(std::string(entity), c.reminderOn) << c.repeat;
                }
            }
        }
        EXPECT_EQ(carrying, 1u) << c.repeat;
        // The next case starts from a clean slate.
        ASSERT_TRUE(AccountManager().resetAccount(cash).isOk());
        ASSERT_TRUE(AccountManager().resetAccount(bank).isOk());
    }
}

} // namespace
