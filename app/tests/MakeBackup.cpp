// A helper of the real-window restore tests: in the store of $TALLIBO_HOME it adds the account
// "Trip" with one expense (42.50, Food) and `rows` - 1 more, makes a backup with the app's own
// backup code and copies it to the path given, then deletes "Trip" again and gives the default
// account `rows` - 1 expenses of its own, so that restoring the backup brings Trip back into a
// store of the same size. Prints "backup <path>".
//
// With "home" after the rows, the expenses go into the default account instead, and after the
// backup every expense of the default account is deleted again: restoring the backup brings them
// back into the default account.
//
// usage: tallibo-make-backup <path of the backup to write> [rows, 1 when not given] [home]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"

#include "backup/RestoreBackedUpData.h"
#include "shell/PurseAppStoreStack.h"
#include "store/AccountManager.h"
#include "store/ExpenseControl.h"
#include "store/StoreContext.h"

namespace {

// `count` expenses of 1.00 to 9.99 in `category`, a minute apart, before now.
bool addExpenses(const std::shared_ptr<AccountRecord>& account, long count, const char* category)
{
    if (!account)
        return false;
    auto now = base::Clock::now();
    for (long i = 0; i < count; ++i) {
        auto amount = base::Decimal::fromString(std::to_string(1 + i % 9) + "." + std::to_string(10 + i % 90));
        auto date = now.dateByAddingTimeInterval(-60.0 * double(i + 1));
        if (!ExpenseControl().addNewExpenseWithAmount(*amount, category, date, "None", "", nullptr, account))
            return false;
    }
    return true;
}

bool writeBackup(const char* path, base::Status& error)
{
    auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
    if (!bytes)
        return false;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    return true;
}

// The "home" mode: the expenses go into the default account for the backup, and the default
// account's expenses are deleted after it.
base::Status backUpRowsOfTheDefaultAccount(PurseAppStoreStack& stack, const char* path, long rows)
{
    auto home = AccountManager().getDefaultAccount();
    if (!home)
        return base::Status::other("the store has no default account");
    if (!ExpenseControl().addNewExpenseWithAmount(
            *base::Decimal::fromString("42.50"), "Food", base::Clock::now(), "None", "", nullptr, home)
        || !addExpenses(home, rows - 1, "Travel") || !stack.saveContext().isOk())
        return base::Status::other("the expenses could not be added");
    base::Status error;
    if (!writeBackup(path, error))
        return error;
    auto rowsOfHome = ExpenseControl().getExpenseFromContext(
        StoreContext::get(), data::Predicate::format("account = %@", { home }), {}, error);
    if (!error)
        return error;
    for (const auto& row : rowsOfHome)
        ExpenseControl().deleteExpense(row);
    return stack.saveContext();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4 || (argc == 4 && std::string(argv[3]) != "home")) {
        std::fprintf(stderr, "usage: tallibo-make-backup <path> [rows] [home]\n");
        return 2;
    }
    const long rows = argc >= 3 ? std::max(1L, std::strtol(argv[2], nullptr, 10)) : 1;
    PurseAppStoreStack stack;
    auto context = stack.managedObjectContext();
    if (!context) {
        std::fprintf(stderr, "tallibo-make-backup: %s\n", stack.openError().message().c_str());
        return 1;
    }
    StoreContext::set(context);
    if (argc == 4) {
        auto status = backUpRowsOfTheDefaultAccount(stack, argv[1], rows);
        (void)stack.closeStore();
        StoreContext::set(nullptr);
        if (!status) {
            std::fprintf(stderr, "tallibo-make-backup: %s\n", status.message().c_str());
            return 1;
        }
        std::printf("backup %s\n", argv[1]);
        return 0;
    }
    auto trip = AccountManager().addAccountWithName("Trip", base::Clock::now(), "EUR", 0);
    if (!trip
        || !ExpenseControl().addNewExpenseWithAmount(
            *base::Decimal::fromString("42.50"), "Food", base::Clock::now(), "None", "", nullptr, trip)
        || !addExpenses(trip, rows - 1, "Travel") || !stack.saveContext().isOk()) {
        std::fprintf(stderr, "tallibo-make-backup: the account could not be added\n");
        return 1;
    }
    base::Status error;
    auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
    if (!bytes) {
        std::fprintf(stderr, "tallibo-make-backup: %s\n", error.message().c_str());
        return 1;
    }
    std::ofstream(argv[1], std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    if (!AccountManager().deleteAccount(trip).isOk() || !stack.saveContext().isOk()
        || !addExpenses(AccountManager().getDefaultAccount(), rows - 1, "Rent") || !stack.saveContext().isOk()) {
        std::fprintf(stderr, "tallibo-make-backup: the account could not be deleted again\n");
        return 1;
    }
    (void)stack.closeStore();
    StoreContext::set(nullptr);
    std::printf("backup %s\n", argv[1]);
    return 0;
}
