#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// A 128-bit universally unique identifier. Its text is the standard 36-character form in upper
// case, "E621E1F8-C36C-495A-93FC-0C247A3E6E5F". A small value, any thread.
class UUID {
public:
    constexpr UUID() = default; // all zero bits, the nil identifier

    // A new random (version 4) identifier.
    static UUID random();
    // Reads the 36-character form in either case; std::nullopt for anything else.
    static std::optional<UUID> fromString(std::string_view text);

    std::string toString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    bool isNil() const;

    bool operator==(const UUID&) const = default;
    auto operator<=>(const UUID&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_ {};
};

} // namespace base
