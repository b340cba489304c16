#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Date.h"

// The app's general preferences and small pieces of state, kept in the standard defaults. Every
// setter writes its key and synchronizes the defaults before it returns; every getter reads the
// key afresh. Getters that have a default store it on the first read and return what is stored.
// Other settings classes (backup, e-mail, theme, filters) own their own keys. Any thread.
class AppSettingManager {
public:
    // "kAppInstallDate": the day of the last install or update; nothing until first set.
    static std::optional<base::Date> appInstallDate();
    static void setAppInstallDate(std::optional<base::Date> date);

    // "kSoundStatus" and "kAnimationStatus": on when never set (and then stored on).
    static bool soundStatus();
    static void setSoundStatus(bool on);
    static bool animationStatus();
    static void setAnimationStatus(bool on);

    // "kCurrAppVersion": the version last seen at launch. "kPreAppVersion": the version at the
    // last install or update; nothing means a fresh install.
    static std::optional<std::string> getCurrentAppVersion();
    static void setCurrentAppVersion(const std::string& version);
    static std::optional<std::string> getPreviousAppVersion();
    static void setPreviousAppVersion(const std::string& version);

    // "kGUID": the device identifier, nothing before one was made.
    static std::optional<std::string> getGUID();
    static void setGUID(const std::string& guid);

    // "kLastSpendingType": "Expense" (stored on first read) or "Income".
    static std::string lastUsedSpendingType();
    static void setLastUsedSpendingType(const std::string& type);

    // "kCanShowNotSigningWarning": how many not-signed-in warnings were shown.
    static std::int64_t getCanShowNotSigningWarning();
    static void setCanShowNotSigningWarning(std::int64_t count);

    // "kTouchID": biometric unlock instead of the passcode; off when never set (nothing stored).
    static bool isTouchIDOn();
    static void setTouchIDOn(bool on);

    // "kDashboardView": "DashboardViewType" (stored on first read) or "AccountViewType".
    static std::string showDashboard();
    static void setShowDashboard(const std::string& kind);

    // "kTwitterFollowStatus": off when never set (and then stored off).
    static bool twitterFollowStatus();
    static void setTwitterFollowStatus(bool on);

    // The history filter's keys, owned by FilterOptions and read and written through it:
    // "kHistoryFilterDate", the filter's reference date (now, stored, when never set), and
    // "kHistoryFilterType", 0 day, 1 week, 2 month, 3 year, 4 all (month, stored, when never set;
    // a stored day stays a day). The setters also move the shared FilterOptions.
    static base::Date getHistoryFilterDate();
    static void setHistoryFilterDate(base::Date date);
    static std::int64_t getHistoryFilterType();
    static void setHistoryFilterType(std::int64_t type);

    // "kLastSelectedIncomeCategoryName" / "kLastSelectedExpenseCategoryName": the category last
    // saved; nothing when missing or empty. Owned by TransactionDraft, which writes them on a save.
    static std::optional<std::string> getLastSelectedIncomeCategory();
    static void setLastSelectedIncomeCategory(const std::string& name);
    static std::optional<std::string> getLastSelectedExpenseCategory();
    static void setLastSelectedExpenseCategory(const std::string& name);

    // "FinancialYearStatus": the financial year runs April to March; off when never set.
    static bool isFinacialYearAprilToMarch();
    static void setIsFinacialYearAprilToMarch(bool on);
};
