#pragma once

#include <memory>

#include "platform/base/Status.h"
#include "platform/data/Context.h"

#include "store/PurseAppModel.h"

// Reads the single "UserDetails" row. Made per use; holds nothing. Any thread.
class UserDetailsControl {
public:
    // The first "UserDetails" row of the context, or nothing.
    std::shared_ptr<UserDetails> getUserDetailsForContext(const std::shared_ptr<data::Context>& context) const;
    // The same, made and saved when there is none, so that no unsaved row of it is left to hold
    // the store's write lock; nothing when it cannot be made or saved (the log says why, and
    // nothing of it stays unsaved).
    std::shared_ptr<UserDetails> settleUserDetails(const std::shared_ptr<data::Context>& context) const;
    [[nodiscard]] base::Status saveContext(const std::shared_ptr<data::Context>& context) const;
};
