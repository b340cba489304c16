#pragma once

#include <memory>

#include "store/PurseAppModel.h"

// Told which account the dashboard's card strip shows once its pages have settled.
class AccountsScrollViewDelegate {
public:
    virtual ~AccountsScrollViewDelegate() = default;
    virtual void didAccountChanged(const std::shared_ptr<AccountRecord>& account) = 0;
};
