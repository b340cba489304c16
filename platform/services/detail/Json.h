#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace services::detail {

// The text under `key` of a JSON object, or "" when `json` is no object or the entry is no text.
inline std::string stringField(const nlohmann::json& json, const char* key)
{
    if (!json.is_object())
        return {};
    auto found = json.find(key);
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace services::detail
