#include "history/FilterOptions.h"

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"

#include "store/TransactionSavedNotice.h"

namespace {

constexpr const char* kTypeKey = "kHistoryFilterType";
constexpr const char* kDateKey = "kHistoryFilterDate";
constexpr int kMonth = 2;

// History opens on the period of the user's latest entry: the shown date follows every notice of a
// save, in memory only (what is stored stays the date last stepped to). Registered as the program
// loads, so that a save made before History was first shown counts too.
const base::NotificationCenter::Observation followsSaves = base::NotificationCenter::defaultCenter().addObserver(
    TransactionSavedNotice::kNotificationName, [](const base::Notification& notice) {
        if (auto date = TransactionSavedNotice::dateOf(notice))
            FilterOptions::instance().setDate_(*date);
    });

} // namespace

FilterOptions& FilterOptions::instance()
{
    static base::NoDestructor<FilterOptions> shared;
    return *shared;
}

FilterOptions::FilterOptions()
    : date_value_(getHistoryFilterDate())
{
    type_value_ = getHistoryFilterType();
}

void FilterOptions::resetForTesting()
{
    auto type = getHistoryFilterType();
    auto date = getHistoryFilterDate();
    std::lock_guard lock(mutex_);
    type_value_ = type;
    date_value_ = date;
}

int FilterOptions::getHistoryFilterType()
{
    auto& defaults = base::Defaults::standard();
    // Only a missing kind falls back to month; a stored day (0) is the user's choice and stays.
    if (!defaults.objectForKey(kTypeKey)) {
        defaults.setInteger(kMonth, kTypeKey);
        defaults.synchronize();
        return kMonth;
    }
    return static_cast<int>(defaults.integerForKey(kTypeKey));
}

base::Date FilterOptions::getHistoryFilterDate()
{
    auto& defaults = base::Defaults::standard();
    if (auto stored = defaults.dateForKey(kDateKey))
        return *stored;
    auto now = base::Clock::now();
    defaults.setObject(base::Value(now), kDateKey);
    defaults.synchronize();
    return now;
}

int FilterOptions::type_() const
{
    std::lock_guard lock(mutex_);
    return type_value_;
}

base::Date FilterOptions::date_() const
{
    std::lock_guard lock(mutex_);
    return date_value_;
}

void FilterOptions::setType_(int type)
{
    std::lock_guard lock(mutex_);
    type_value_ = type;
}

void FilterOptions::setDate_(base::Date date)
{
    std::lock_guard lock(mutex_);
    date_value_ = date;
}

void FilterOptions::setHistoryFilterType(int type)
{
    setType_(type);
    auto& defaults = base::Defaults::standard();
    defaults.setInteger(type, kTypeKey);
    defaults.synchronize();
}

void FilterOptions::setHistoryFilterDate(base::Date date)
{
    setDate_(date);
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(date), kDateKey);
    defaults.synchronize();
}
