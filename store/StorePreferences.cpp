#include "store/StorePreferences.h"

#include "platform/base/Defaults.h"

bool StorePreferences::isFinacialYearAprilToMarch()
{
    return base::Defaults::standard().boolForKey("FinancialYearStatus");
}

bool StorePreferences::canShowUpcomingTransactions()
{
    return base::Defaults::standard().stringForKey("kShowUpcomingTransactions") == "Yes";
}

bool StorePreferences::isNegativeAccountTransferAllowed()
{
    return base::Defaults::standard().boolForKey("AccountNegativeTransfer");
}

std::optional<std::string> StorePreferences::guid()
{
    return base::Defaults::standard().stringForKey("kGUID");
}

void StorePreferences::setGUID(const std::string& guid)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(guid), "kGUID");
    defaults.synchronize();
}
