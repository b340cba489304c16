#pragma once

#include <string>

#include "platform/base/Date.h"

// The two text stamps every inserted row carries, and the identity of incomes, expenses and
// repeating templates. Pure functions; any thread.
//  - unixTimeStamp: floor(seconds since 1970 × 100000) written as a plain integer ("%lli"),
//    i.e. the whole seconds followed by the first five decimals; a 10-microsecond resolution.
//  - modifiedTime: the seconds since 1970 rounded to a whole number ("%.0f").
class RowStamps {
public:
    static std::string unixTimeStamp(base::Date date);
    static std::string modifiedTime(base::Date date);

    // Both stamps from the clock, read once for each as inserts do.
    static std::string unixTimeStampNow();
    static std::string modifiedTimeNow();

    // Whether a row was changed after its insert: its change stamp lies more than a second from
    // its insert stamp (an insert reads the clock for both at once, and an edit of a transaction
    // stamps it anew). False when either stamp is no number.
    static bool isChangedSinceInsert(const std::string& unixTimeStamp, const std::string& modifiedTime);

    // The attribute of an income, expense or repeating template that holds its identity: set
    // once at its insert, never edited, carried by backups, and what a restore matches rows on.
    static constexpr const char* kIdentityKey = "recordUUID";
    // A new identity: a random UUID text.
    static std::string newIdentity();
};
