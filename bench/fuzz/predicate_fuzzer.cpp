// Feeds any text to the predicate parser as a format, with two arguments, and evaluates what
// parses against a small record.

#include <cstdint>
#include <string_view>

#include "platform/data/Predicate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view format(reinterpret_cast<const char*>(data), size);
    static const data::Dictionary record { { "name", data::Value("Crème") }, { "amount", data::Value(12) },
        { "account", data::Value("Home") } };
    for (const data::Array& arguments : { data::Array {}, data::Array { data::Value("Home"), data::Value(3) } }) {
        auto predicate = data::Predicate::format(format, arguments);
        if (predicate.isValid())
            (void)predicate.evaluate(record);
        else
            (void)predicate.status();
    }
    return 0;
}
