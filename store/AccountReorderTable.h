#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Status.h"
#include "platform/data/Context.h"

#include "store/AccountOrderData.h"

// Data access for the "AccountOrderRecord" rows: the user's order of the accounts. Works on the
// app context taken when it is made. Any thread.
class AccountReorderTable {
public:
    AccountReorderTable();

    // Inserts a row with the record's id, name and index, modifiedDate now; saves.
    [[nodiscard]] base::Status add(const AccountOrderData& record) const;
    // Sets name and index of the first row with the record's id, modifiedDate now; saves. No row:
    // nothing changes.
    [[nodiscard]] base::Status update(const AccountOrderData& record) const;
    // Deletes the first row with that id, if any; saves.
    [[nodiscard]] base::Status remove(const std::string& accountId) const;
    bool isExist(const std::string& accountId) const;
    // Every row sorted by index ascending; nothing (not an empty list) when there is none.
    std::optional<std::vector<AccountOrderData>> getAll() const;
    [[nodiscard]] base::Status saveContext(const std::shared_ptr<data::Context>& context) const;

private:
    const std::shared_ptr<data::Context> ctx_;
};
