#include "accounts/screens/AccountSettingsManager.h"

#include "platform/base/Defaults.h"
#include "platform/base/Log.h"

namespace {

constexpr const char* kShowReorderTip = "kShowReorderTip";

} // namespace

void AccountSettingsManager::setShowReorderTip(const std::string& show)
{
    auto& defaults = base::Defaults::standard();
    defaults.setObject(base::Value(show), kShowReorderTip);
    if (!defaults.synchronize())
        base::log("AccountSettingsManager -> the reorder tip setting was not written");
}

std::string AccountSettingsManager::showReorderTip()
{
    auto& defaults = base::Defaults::standard();
    if (auto stored = defaults.stringForKey(kShowReorderTip))
        return *stored;
    setShowReorderTip("YES");
    return defaults.stringForKey(kShowReorderTip).value_or("YES");
}
