#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/DashboardAccountDate.h"

// The dashboard's remembered period per account, kept as one archived array under
// "kDashboardTableHandler" in the standard defaults, in the order the records were added.
// Every operation reads the array afresh and every change writes it whole and synchronizes.
// Made per use; holds nothing (the array last decoded is kept with its bytes, for all). Main thread.
class DashboardAccountSettings {
public:
    // How many times the stored array has been decoded.
    static int decodesForTesting();

    // The stored array, or nothing when the key is missing or unreadable.
    std::optional<std::vector<DashboardAccountDate>> getDashboardDateArr() const;
    void setDashboardDateArr(const std::vector<DashboardAccountDate>& records) const;
    std::optional<std::vector<DashboardAccountDate>> getAccountDateDefaults() const { return getDashboardDateArr(); }

    // Adds a record (now, month) for every account that has none; existing ones stay as they are.
    void setAccountDateDefaults() const;
    // The last record of the account, or nothing.
    std::optional<DashboardAccountDate> getAccount(const std::string& accountId) const;
    // The last record of the account; when it has none, a record {id, now, month} is stored and
    // returned.
    DashboardAccountDate ensureAccount(const std::string& accountId) const;
    // Appends a record {id, now, month}.
    void addAccount(const std::string& accountId) const;
    // Replaces the last record of the record's account; nothing when it has none.
    void updateAccount(const DashboardAccountDate& record) const;
    // Removes every record of the account.
    void removeAccount(const std::string& accountId) const;
    void removeUserDefaults() const;
};
