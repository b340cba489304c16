#include "settings/SettingNames.h"

#include <algorithm>

#include "platform/base/Localization.h"

namespace {

// A key, or a prefix of keys ending in '*', and its name. The first entry that matches wins.
struct Named {
    std::string_view key;
    const char* name;
};

constexpr Named kNames[] = {
    { "kAppirater*", "when Tallibo asks you to rate it" },
    { "kAppPasscode*", "the passcode lock" },
    { "kPasscodeLockInFile", "the passcode lock" },
    { "kTouchID", "the passcode lock" },
    { "kAppThemeName", "the colour theme" },
    { "kCanShowIntroAppThemeAlert", "the colour themes' introduction" },
    { "kSoundStatus", "sounds" },
    { "kAnimationStatus", "animations" },
    { "kBackupDay", "automatic backup" },
    { "kLastSuccessfulBackup*", "automatic backup" },
    { "kCanShowBackupAlert", "automatic backup" },
    { "kCanShowNotSigningWarning", "the reminder to sign in for backups" },
    { "services*", "the cloud sign-in" },
    { "kHistoryFilter*", "the History filter" },
    { "kFilterType", "the History filter" },
    { "PieChart*", "the period shown in Reports" },
    { "kLastSelectedExpenseCategoryName", "the last categories you chose" },
    { "kLastSelectedIncomeCategoryName", "the last categories you chose" },
    { "kLastSpendingType", "the last categories you chose" },
    { "kAccountID", "the account chosen for new transactions" },
    { "kShowUpcomingTransactions", "upcoming transactions on Home" },
    { "kShowReorderTip", "the tip on ordering accounts" },
    { "AccountNegativeTransfer", "transfers that leave an account below zero" },
    { "RecurringBookedFinancialYearStatus", "the booking of recurring transactions" },
    { "kOpeningBalancesMarked", "the opening balances of your accounts" },
    { "kEmail*", "the newsletter sign-up" },
    { "kMailChimpUserData", "the newsletter sign-up" },
    { "kUsageData*", "the newsletter sign-up" },
    { "kFacebookAlertShowAgain", "the invitation to share Tallibo" },
    { "kTwitterFollowStatus", "the invitation to share Tallibo" },
    { "kAppInstallDate", "when Tallibo was installed and updated" },
    { "kCurrAppVersion", "when Tallibo was installed and updated" },
    { "kPreAppVersion", "when Tallibo was installed and updated" },
    { "kLastSeenDate", "when you last used Tallibo" },
};

bool matches(std::string_view pattern, std::string_view key)
{
    if (pattern.ends_with('*'))
        return key.starts_with(pattern.substr(0, pattern.size() - 1));
    return key == pattern;
}

} // namespace

std::string SettingNames::nameOf(std::string_view key)
{
    for (const auto& named : kNames) {
        if (matches(named.key, key))
            return base::L(named.name);
    }
    return {};
}

std::string SettingNames::listOf(const std::vector<std::string>& keys)
{
    std::vector<std::string> names;
    std::size_t others = 0;
    for (const auto& key : keys) {
        auto name = nameOf(key);
        if (name.empty())
            ++others;
        else if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    if (others == 1)
        names.push_back(base::L("1 other setting"));
    else if (others > 1)
        names.push_back(base::L("%1 other settings", { std::to_string(others) }));
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : "; ") + name;
    return text;
}
