#pragma once

#include <mutex>

#include "platform/base/Date.h"
#include "platform/base/NoDestructor.h"

// The History screen's period: its kind (0 day, 1 week, 2 month, 3 year, 4 all) and a date
// inside it. One shared instance, read from the standard defaults when first used:
// "kHistoryFilterType" (a missing kind reads as month and is stored) and "kHistoryFilterDate"
// (a missing date reads as now and is stored). The two setters store at once; the plain
// accessors change the instance only. A notice of a saved transaction (TransactionSavedNotice)
// moves the date to the time of the save without changing what is stored. Any thread.
class FilterOptions {
public:
    static FilterOptions& instance();

    int type_() const;
    base::Date date_() const;
    void setType_(int type);
    void setDate_(base::Date date);

    // Set and store at once.
    void setHistoryFilterType(int type);
    void setHistoryFilterDate(base::Date date);

    // The stored values, with their defaults (used by instance()).
    static int getHistoryFilterType();
    static base::Date getHistoryFilterDate();

    // Reads the stored values again, as when first used (tests, after the home changes).
    void resetForTesting();

private:
    friend class base::NoDestructor<FilterOptions>; // made once, by instance()
    FilterOptions();

    // Guarded by mutex_.
    mutable std::mutex mutex_;
    int type_value_ = 2;
    base::Date date_value_;
};
