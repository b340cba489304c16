#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/SettingNames.h"

namespace {

// The message about reset settings once named them by their keys ("kAppiraterUseCount"). Keys are
// named as the user knows the setting, keys of one setting once, and keys the app does not know
// are counted rather than shown.
TEST(SettingNames, ResetSettingsAreNamedAsTheUserKnowsThem)
{
    struct Case {
        std::vector<std::string> keys;
        const char* names;
    };
    const Case cases[] = {
        { { "kAppiraterUseCount" }, "when Tallibo asks you to rate it" },
        { { "kAnimationStatus", "kAppiraterUseCount", "kAppiraterFirstUseDate" },
            "animations; when Tallibo asks you to rate it" },
        { { "kAppThemeName", "PieChartDefaultsSelectedTab", "servicesSignInClientId" },
            "the colour theme; the period shown in Reports; the cloud sign-in" },
        { { "kSoundStatus", "somethingElse" }, "sounds; 1 other setting" },
        { { "somethingElse", "kAppirater", "k" }, "when Tallibo asks you to rate it; 2 other settings" },
        { {}, "" },
    };
    for (const auto& c : cases) {
        const auto names = SettingNames::listOf(c.keys);
        EXPECT_EQ(names, c.names) << (c.keys.empty() ? "(none)" : c.keys.front());
        for (const auto& key : c.keys) {
            if (key.size() > 1)
                EXPECT_EQ(names.find(key), std::string::npos) << key << " is shown as a key";
        }
    }
}

} // namespace
