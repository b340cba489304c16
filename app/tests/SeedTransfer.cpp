// A helper of the real-window tests: adds an account of the given name (in the default account's
// currency) to the store in $TALLIBO_HOME and books a transfer of the amount from the default
// account to it through the store's own API, dated now; prints "seeded transfer <amount>".
//
// usage: tallibo-seed-transfer <amount> <name of the new account>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"

#include "shell/PurseAppStoreStack.h"
#include "store/AccountManager.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RepeatType.h"
#include "store/StoreContext.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tallibo-seed-transfer <amount> <name of the new account>\n");
        return 2;
    }
    auto amount = base::Decimal::fromString(argv[1]);
    if (!amount) {
        std::fprintf(stderr, "tallibo-seed-transfer: not an amount: %s\n", argv[1]);
        return 2;
    }
    PurseAppStoreStack stack;
    auto context = stack.managedObjectContext();
    if (!context) {
        std::fprintf(stderr, "tallibo-seed-transfer: %s\n", stack.openError().message().c_str());
        return 1;
    }
    StoreContext::set(context);
    AccountManager accounts;
    auto from = accounts.getDefaultAccount();
    if (!from) {
        std::fprintf(stderr, "tallibo-seed-transfer: the store has no default account\n");
        return 1;
    }
    auto to = accounts.addAccountWithName(argv[2], base::Clock::now(), from->text("currencyCode"), 0);
    if (!to || !stack.saveContext().isOk()) {
        std::fprintf(stderr, "tallibo-seed-transfer: the account could not be added\n");
        return 1;
    }
    if (!IncomeExpDBInterface().bookAccountTransfer(
            from, to, *amount, "Account Transfer", base::Clock::now(), RepeatType::None, std::nullopt, "None", "")) {
        std::fprintf(stderr, "tallibo-seed-transfer: the transfer could not be booked\n");
        return 1;
    }
    (void)stack.closeStore();
    std::printf("seeded transfer %s\n", amount->toString().c_str());
    StoreContext::set(nullptr);
    return 0;
}
