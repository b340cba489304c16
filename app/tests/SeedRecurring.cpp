// A helper of the real-window tests: puts one repeating daily expense into the default account of
// the store in $TALLIBO_HOME through the engine's own API, started two days ago, with its first
// occurrence booked and the rest booked ahead as the app books them (to the end of the financial
// year), and prints "seeded".
//
// usage: tallibo-seed-recurring <amount> <category>
#include <cstdio>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"

#include "recurring/RecurringTransactionsControl.h"
#include "shell/PurseAppStoreStack.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/RepeatType.h"
#include "store/RowStamps.h"
#include "store/StoreContext.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tallibo-seed-recurring <amount> <category>\n");
        return 2;
    }
    auto amount = base::Decimal::fromString(argv[1]);
    if (!amount) {
        std::fprintf(stderr, "tallibo-seed-recurring: not an amount: %s\n", argv[1]);
        return 2;
    }
    PurseAppStoreStack stack;
    auto context = stack.managedObjectContext();
    if (!context) {
        std::fprintf(stderr, "tallibo-seed-recurring: %s\n", stack.openError().message().c_str());
        return 1;
    }
    StoreContext::set(context);
    auto account = AccountManager().getDefaultAccount();
    if (!account) {
        std::fprintf(stderr, "tallibo-seed-recurring: the store has no default account\n");
        return 1;
    }
    constexpr double kTwoDays = 2 * 24 * 3600;
    auto start = base::Date(base::Clock::now().timeIntervalSince1970() - kTwoDays);
    auto recurring = RecurringTransactionsControl().addNewRecurringTransWithTransType(
        "Expense", *amount, argv[2], start, RepeatType::Daily, std::nullopt, "None", "", false, start, account);
    auto first = recurring ? ExpenseControl().addNewExpenseWithAmount(*amount, argv[2], start, "None", "",
                     RowStamps::unixTimeStampNow(), RowStamps::modifiedTimeNow(), recurring, account)
                           : nullptr;
    if (!first || !stack.saveContext().isOk()
        || RecurringTransactionsControl().updateRecurringTransForAccount(account) != RecurringPassResult::Done) {
        std::fprintf(stderr, "tallibo-seed-recurring: the template could not be saved\n");
        return 1;
    }
    (void)stack.closeStore();
    StoreContext::set(nullptr);
    std::printf("seeded\n");
    return 0;
}
