#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the user calls the app's settings: a key of the standard defaults ("kAppiraterUseCount")
// named in a person's words ("when Tallibo asks you to rate it"), for messages that tell of
// settings the app had to reset. Keys that belong together share one name. Localised. Any thread.
class SettingNames {
public:
    // The name of `key`, or "" for a key the app does not know.
    static std::string nameOf(std::string_view key);

    // The names of `keys`, each once, in the order first met; keys the app does not know are
    // counted as "1 other setting" or "<n> other settings" at the end. Joined by "; ".
    static std::string listOf(const std::vector<std::string>& keys);
};
