#pragma once

// What the benchmarks over the app's store share: a scratch home folder with a fixed clock, the
// store opened in it, and a generated run of transactions. A benchmark has nobody to report a
// failure to, so failures abort.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/data/Context.h"
#include "platform/data/Store.h"

#include "store/PurseAppModel.h"

namespace bench {

// A home folder of this process's own in the temporary folder: TALLIBO_HOME points at it, the
// device time zone is UTC and the clock stands at `now`. Removed, with everything in it, when
// the object goes; declare it before anything that keeps files open in it.
class ScratchHome {
public:
    ScratchHome(const std::string& name, double now)
        : path_(std::filesystem::temp_directory_path() / ("tallibo-" + name + "-bench-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        setenv("TALLIBO_HOME", path_.c_str(), 1);
        base::Calendar::setDeviceTimeZone("UTC");
        base::Clock::set(base::Date(now));
    }
    ~ScratchHome() { std::filesystem::remove_all(path_); }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A context on the app's store at `file`, made when missing.
inline std::shared_ptr<data::Context> openPurseAppStore(const std::filesystem::path& file)
{
    base::Status error;
    auto store = data::Store::open(file, PurseAppModel::model(), error);
    if (!store)
        std::abort();
    return data::Context::make(store);
}

// An account row `name` with the identity "<name>-id", in `currency` when one is given.
inline std::shared_ptr<data::Object> insertAccount(
    data::Context& context, const std::string& name, const char* currency = nullptr)
{
    auto account = context.insertNewObject("Account");
    account->setValue("name", name);
    account->setValue("accountId", name + "-id");
    if (currency)
        account->setValue("currencyCode", std::string(currency));
    return account;
}

// The same, flagged as the default account.
inline std::shared_ptr<data::Object> insertDefaultAccount(
    data::Context& context, const std::string& name, const char* currency)
{
    auto account = insertAccount(context, name, currency);
    account->setValue("isDefault", std::int64_t(1));
    return account;
}

// Inserts `count` transactions, incomes and expenses in turn, dated evenly from `start` towards
// `end` (seconds since 1970), every fifth in `other` and the rest in `account`, amounts 1 to 97,
// category "Food" or `category(i)` of the i-th; saved every 5,000 rows and at the end.
inline void insertTransactions(data::Context& context, int count, double start, double end,
    const std::shared_ptr<data::Object>& account, const std::shared_ptr<data::Object>& other,
    const std::function<std::string(int)>& category = {})
{
    double step = (end - start) / count;
    for (int i = 0; i < count; ++i) {
        auto row = context.insertNewObject(i % 2 ? "Income" : "Expense");
        row->setValue("amount", base::Decimal(i % 97 + 1));
        row->setValue("category", category ? category(i) : std::string("Food"));
        row->setValue("date", base::Date(start + step * i));
        row->setValue("account", i % 5 == 4 ? other : account);
        if (i % 5000 == 4999 && !context.save())
            std::abort();
    }
    if (!context.save())
        std::abort();
}

} // namespace bench
