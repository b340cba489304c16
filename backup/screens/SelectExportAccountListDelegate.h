#pragma once

#include <memory>

#include "store/PurseAppModel.h"

// Told what the account chooser chose: one account, or all of them.
class SelectExportAccountListDelegate {
public:
    virtual ~SelectExportAccountListDelegate() = default;
    virtual void didSelectAccount(const std::shared_ptr<AccountRecord>& account) = 0;
    virtual void didSelectAllAccount() = 0;
};
