#pragma once

#include <utility>

#include "platform/base/Defaults.h"

namespace backup::detail {

// Stores the value under the key in the standard defaults and writes the defaults file at once.
inline void saveSetting(base::Value value, const char* key)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(std::move(value), key);
    defaults.synchronize();
}

} // namespace backup::detail
