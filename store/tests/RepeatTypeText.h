#pragma once

#include <ostream>
#include <string_view>

#include <gtest/gtest.h>

#include "store/RepeatType.h"

namespace storetest {

// The repeat type a test names by its stored text ("Monthly", "Bi-Monthly" ...). A text that
// names none fails the test and gives no repetition.
inline RepeatType repeatType(std::string_view text)
{
    auto type = RepeatType::fromText(text);
    if (!type)
        ADD_FAILURE() << "\"" << text << "\" is no repeat type";
    return type.value_or(RepeatType::None);
}

} // namespace storetest

// A failed comparison shows the type by its stored text.
inline void PrintTo(RepeatType type, std::ostream* os)
{
    *os << type.text();
}
