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
    [[nodiscard]] base::Status saveContext(const std::shared_ptr<data::Context>& context) const;
};
