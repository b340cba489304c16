#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Date.h"

// The use counter of one category, as plain values. Two records are equal when their names are
// equal, whatever their counts; the hash is the name's.
struct FrequentCategory {
    std::string name_;
    base::Date lastAccessedDate_;
    std::int64_t count_ = 0;
    std::int64_t iconIdx_ = 0;

    bool operator==(const FrequentCategory& other) const { return name_ == other.name_; }
};

template <> struct std::hash<FrequentCategory> {
    std::size_t operator()(const FrequentCategory& record) const noexcept
    {
        return std::hash<std::string>()(record.name_);
    }
};
