// Feeds any bytes to the JSON reader, whole and member by member, with the default bounds and
// with tight ones. A value read back must survive writing and reading again unchanged.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/base/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const base::JSONLimits& limits : { base::JSONLimits {}, base::JSONLimits { 4096, 8 } }) {
        if (auto value = base::Value::fromJSON(text, limits)) {
            auto again = base::Value::fromJSON(value->toJSON());
            if (!again || !(*again == *value))
                std::abort();
        }
        if (auto partial = base::Value::dictionaryFromJSON(text, limits)) {
            auto again = base::Value::fromJSON(base::Value(partial->members).toJSON());
            if (!again || !(*again == base::Value(partial->members)))
                std::abort();
        }
    }
    return 0;
}
