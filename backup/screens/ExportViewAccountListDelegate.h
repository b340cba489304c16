#pragma once

#include <memory>

#include "store/PurseAppModel.h"

// Told the choice of the pushed account list when it closes.
class ExportViewAccountListDelegate {
public:
    virtual ~ExportViewAccountListDelegate() = default;
    virtual void accountListSelectedAccount(const std::shared_ptr<AccountRecord>& account) = 0;
    virtual void allAccountSelected() = 0;
};
