#include "history/DashboardAccountSettings.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Log.h"

#include "store/AccountManager.h"

namespace {

constexpr const char* kKey = "kDashboardTableHandler";
constexpr int kMonthFilter = 1;

// The array as last decoded, with the bytes it was decoded from: Home reads it each time it
// appears, and the same bytes decode to the same records.
struct Decoded {
    base::Value::Data data;
    std::vector<DashboardAccountDate> records;
};
std::optional<Decoded> lastDecoded;
int decodes = 0;

} // namespace

std::optional<std::vector<DashboardAccountDate>> DashboardAccountSettings::getDashboardDateArr() const
{
    auto data = base::Defaults::standard().dataForKey(kKey);
    if (!data)
        return std::nullopt;
    if (lastDecoded && lastDecoded->data == *data)
        return lastDecoded->records;
    ++decodes;
    base::Status status;
    auto records = base::Archive::unarchiveArray<DashboardAccountDate>(*data, &status);
    if (!records) {
        base::log("The dashboard dates under " + std::string(kKey) + " could not be read: " + status.message());
        return records;
    }
    lastDecoded = Decoded { std::move(*data), *records };
    return records;
}

int DashboardAccountSettings::decodesForTesting()
{
    return decodes;
}

void DashboardAccountSettings::setDashboardDateArr(const std::vector<DashboardAccountDate>& records) const
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(base::Archive::archivedData(records)), kKey);
    defaults.synchronize();
}

void DashboardAccountSettings::setAccountDateDefaults() const
{
    for (const auto& account : AccountManager().getAccountList()) {
        auto accountId = account->text("accountId");
        if (!getAccount(accountId))
            addAccount(accountId);
    }
}

std::optional<DashboardAccountDate> DashboardAccountSettings::getAccount(const std::string& accountId) const
{
    auto records = getDashboardDateArr();
    if (!records)
        return std::nullopt;
    auto found = std::find_if(
        records->rbegin(), records->rend(), [&](const auto& record) { return record.accountID_ == accountId; });
    if (found == records->rend())
        return std::nullopt;
    return *found;
}

DashboardAccountDate DashboardAccountSettings::ensureAccount(const std::string& accountId) const
{
    if (auto record = getAccount(accountId))
        return *record;
    addAccount(accountId);
    return { base::Clock::now(), accountId, kMonthFilter };
}

void DashboardAccountSettings::addAccount(const std::string& accountId) const
{
    auto records = getDashboardDateArr().value_or(std::vector<DashboardAccountDate> {});
    records.push_back({ base::Clock::now(), accountId, kMonthFilter });
    setDashboardDateArr(records);
}

void DashboardAccountSettings::updateAccount(const DashboardAccountDate& record) const
{
    auto records = getDashboardDateArr();
    if (!records)
        return;
    auto found = std::find_if(
        records->rbegin(), records->rend(), [&](const auto& stored) { return stored.accountID_ == record.accountID_; });
    if (found == records->rend())
        return;
    *found = record;
    setDashboardDateArr(*records);
}

void DashboardAccountSettings::removeAccount(const std::string& accountId) const
{
    auto records = getDashboardDateArr().value_or(std::vector<DashboardAccountDate> {});
    std::erase_if(records, [&](const auto& record) { return record.accountID_ == accountId; });
    setDashboardDateArr(records);
}

void DashboardAccountSettings::removeUserDefaults() const
{
    auto& defaults = base::Defaults::standard();
    defaults.removeObjectForKey(kKey);
    defaults.synchronize();
}
