#pragma once

#include <cstdint>
#include <limits>

namespace base {

// `count` with one more counted, or `count` itself once it is the largest value a counter holds:
// a counter stops there rather than wrapping round to the smallest, which would read as a count
// that never began (and is undefined for a signed number besides).
constexpr std::int64_t countedOnceMore(std::int64_t count)
{
    return count == std::numeric_limits<std::int64_t>::max() ? count : count + 1;
}

} // namespace base
