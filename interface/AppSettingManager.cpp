#include "interface/AppSettingManager.h"

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"

#include "entry/TransactionDraft.h"
#include "history/FilterOptions.h"

namespace {

constexpr std::string_view kAppInstallDate = "kAppInstallDate";
constexpr std::string_view kSoundStatus = "kSoundStatus";
constexpr std::string_view kAnimationStatus = "kAnimationStatus";
constexpr std::string_view kCurrAppVersion = "kCurrAppVersion";
constexpr std::string_view kPreAppVersion = "kPreAppVersion";
constexpr std::string_view kGUID = "kGUID";
constexpr std::string_view kLastSpendingType = "kLastSpendingType";
constexpr std::string_view kCanShowNotSigningWarning = "kCanShowNotSigningWarning";
constexpr std::string_view kTouchID = "kTouchID";
constexpr std::string_view kDashboardView = "kDashboardView";
constexpr std::string_view kTwitterFollowStatus = "kTwitterFollowStatus";
constexpr std::string_view kFinancialYearStatus = "FinancialYearStatus";

base::Defaults& defaults()
{
    return base::Defaults::standard();
}

// Writes one key and puts it on disk at once.
void store(base::Value value, std::string_view key)
{
    defaults().setObject(std::move(value), key);
    if (!defaults().synchronize())
        base::log("AppSettingManager: the preference " + std::string(key) + " could not be written yet");
}

bool isMissing(std::string_view key)
{
    return !defaults().objectForKey(key).has_value();
}

bool boolWithDefault(std::string_view key, bool fallback)
{
    if (isMissing(key))
        store(base::Value(fallback), key);
    return defaults().boolForKey(key);
}

std::string textWithDefault(std::string_view key, const std::string& fallback)
{
    if (!defaults().stringForKey(key))
        store(base::Value(fallback), key);
    return defaults().stringForKey(key).value_or(fallback);
}

} // namespace

std::optional<base::Date> AppSettingManager::appInstallDate()
{
    return defaults().dateForKey(kAppInstallDate);
}

void AppSettingManager::setAppInstallDate(std::optional<base::Date> date)
{
    store(date ? base::Value(*date) : base::Value(), kAppInstallDate);
}

bool AppSettingManager::soundStatus()
{
    return boolWithDefault(kSoundStatus, true);
}
void AppSettingManager::setSoundStatus(bool on)
{
    store(base::Value(on), kSoundStatus);
}
bool AppSettingManager::animationStatus()
{
    return boolWithDefault(kAnimationStatus, true);
}
void AppSettingManager::setAnimationStatus(bool on)
{
    store(base::Value(on), kAnimationStatus);
}

std::optional<std::string> AppSettingManager::getCurrentAppVersion()
{
    return defaults().stringForKey(kCurrAppVersion);
}
void AppSettingManager::setCurrentAppVersion(const std::string& version)
{
    store(base::Value(version), kCurrAppVersion);
}
std::optional<std::string> AppSettingManager::getPreviousAppVersion()
{
    return defaults().stringForKey(kPreAppVersion);
}
void AppSettingManager::setPreviousAppVersion(const std::string& version)
{
    store(base::Value(version), kPreAppVersion);
}

std::optional<std::string> AppSettingManager::getGUID()
{
    return defaults().stringForKey(kGUID);
}
void AppSettingManager::setGUID(const std::string& guid)
{
    store(base::Value(guid), kGUID);
}

std::string AppSettingManager::lastUsedSpendingType()
{
    return textWithDefault(kLastSpendingType, "Expense");
}
void AppSettingManager::setLastUsedSpendingType(const std::string& type)
{
    store(base::Value(type), kLastSpendingType);
}

std::int64_t AppSettingManager::getCanShowNotSigningWarning()
{
    if (defaults().integerForKey(kCanShowNotSigningWarning) == 0)
        store(base::Value(std::int64_t(0)), kCanShowNotSigningWarning);
    return defaults().integerForKey(kCanShowNotSigningWarning);
}

void AppSettingManager::setCanShowNotSigningWarning(std::int64_t count)
{
    store(base::Value(count), kCanShowNotSigningWarning);
}

bool AppSettingManager::isTouchIDOn()
{
    return defaults().boolForKey(kTouchID);
}
void AppSettingManager::setTouchIDOn(bool on)
{
    store(base::Value(on), kTouchID);
}

std::string AppSettingManager::showDashboard()
{
    return textWithDefault(kDashboardView, "DashboardViewType");
}
void AppSettingManager::setShowDashboard(const std::string& kind)
{
    store(base::Value(kind), kDashboardView);
}

bool AppSettingManager::twitterFollowStatus()
{
    return boolWithDefault(kTwitterFollowStatus, false);
}
void AppSettingManager::setTwitterFollowStatus(bool on)
{
    store(base::Value(on), kTwitterFollowStatus);
}

// The history filter's keys belong to FilterOptions; these read and write through it.
base::Date AppSettingManager::getHistoryFilterDate()
{
    return FilterOptions::getHistoryFilterDate();
}

void AppSettingManager::setHistoryFilterDate(base::Date date)
{
    FilterOptions::instance().setHistoryFilterDate(date);
}

std::int64_t AppSettingManager::getHistoryFilterType()
{
    return FilterOptions::getHistoryFilterType();
}

void AppSettingManager::setHistoryFilterType(std::int64_t type)
{
    FilterOptions::instance().setHistoryFilterType(int(type));
}

std::optional<std::string> AppSettingManager::getLastSelectedIncomeCategory()
{
    return TransactionDraft::lastSavedCategory(TransactionDraft::Kind::Income);
}

void AppSettingManager::setLastSelectedIncomeCategory(const std::string& name)
{
    TransactionDraft::setLastSavedCategory(TransactionDraft::Kind::Income, name);
}

std::optional<std::string> AppSettingManager::getLastSelectedExpenseCategory()
{
    return TransactionDraft::lastSavedCategory(TransactionDraft::Kind::Expense);
}

void AppSettingManager::setLastSelectedExpenseCategory(const std::string& name)
{
    TransactionDraft::setLastSavedCategory(TransactionDraft::Kind::Expense, name);
}

bool AppSettingManager::isFinacialYearAprilToMarch()
{
    return defaults().boolForKey(kFinancialYearStatus);
}
void AppSettingManager::setIsFinacialYearAprilToMarch(bool on)
{
    store(base::Value(on), kFinancialYearStatus);
}
