#include "platform/base/UUID.h"

#include <algorithm>

#include <uuid/uuid.h>

namespace base {

namespace {

    constexpr std::size_t kTextLength = 36;

} // namespace

UUID UUID::random()
{
    UUID result;
    uuid_generate_random(result.bytes_.data());
    return result;
}

std::optional<UUID> UUID::fromString(std::string_view text)
{
    // uuid_parse() reads a NUL-terminated text and would accept a longer one that starts well.
    if (text.size() != kTextLength)
        return std::nullopt;
    std::string terminated(text);
    UUID result;
    if (uuid_parse(terminated.c_str(), result.bytes_.data()) != 0)
        return std::nullopt;
    return result;
}

std::string UUID::toString() const
{
    char text[kTextLength + 1] = {};
    uuid_unparse_upper(bytes_.data(), text);
    return std::string(text, kTextLength);
}

bool UUID::isNil() const
{
    return std::all_of(bytes_.begin(), bytes_.end(), [](std::uint8_t byte) { return byte == 0; });
}

} // namespace base
