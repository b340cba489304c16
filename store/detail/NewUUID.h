#pragma once

#include <string>

namespace store::detail {

// The standard 36-character upper-case text of a new random UUID.
std::string newUUIDText();

} // namespace store::detail
