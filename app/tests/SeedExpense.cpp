// A helper of the real-window tests: puts one expense (or `count` of them) into the default
// account of the store in $TALLIBO_HOME through the store's own API, dated now, closes the store
// and prints "seeded <amount>".
//
// usage: tallibo-seed-expense <amount> <category> [count]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"

#include "shell/PurseAppStoreStack.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/StoreContext.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: tallibo-seed-expense <amount> <category> [count]\n");
        return 2;
    }
    const int count = argc == 4 ? std::atoi(argv[3]) : 1;
    if (count < 1) {
        std::fprintf(stderr, "tallibo-seed-expense: not a count: %s\n", argv[3]);
        return 2;
    }
    auto amount = base::Decimal::fromString(argv[1]);
    if (!amount) {
        std::fprintf(stderr, "tallibo-seed-expense: not an amount: %s\n", argv[1]);
        return 2;
    }
    PurseAppStoreStack stack;
    auto context = stack.managedObjectContext();
    if (!context) {
        std::fprintf(stderr, "tallibo-seed-expense: %s\n", stack.openError().message().c_str());
        return 1;
    }
    StoreContext::set(context);
    auto account = AccountManager().getDefaultAccount();
    if (!account) {
        std::fprintf(stderr, "tallibo-seed-expense: the store has no default account\n");
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        auto row = ExpenseControl().addNewExpenseWithAmount(
            *amount, argv[2], base::Clock::now(), "None", "", nullptr, account);
        if (!row || !stack.saveContext().isOk()) {
            std::fprintf(stderr, "tallibo-seed-expense: the expense could not be saved\n");
            return 1;
        }
    }
    (void)stack.closeStore();
    std::printf("seeded %s\n", amount->toString().c_str());
    StoreContext::set(nullptr);
    return 0;
}
