#pragma once

#include <cstdint>
#include <string>

// One row of the user's account order, as plain values.
struct AccountOrderData {
    std::string accountId;
    std::string name;
    std::int64_t index = 0; // position, 0 first
    std::string modifiedDate; // seconds since 1970 without decimals

    bool operator==(const AccountOrderData&) const = default;
};
