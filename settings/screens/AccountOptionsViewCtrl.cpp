#include "settings/screens/AccountOptionsViewCtrl.h"

#include "platform/base/Defaults.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"

#include "interface/AppSettingManager.h"
#include "recurring/AutoTransactionController.h"

namespace {

constexpr const char* kNegativeTransferKey = "AccountNegativeTransfer";

} // namespace

AccountOptionsViewCtrl::AccountOptionsViewCtrl()
    : SwitchRowsViewCtrl(base::L("Account Options"))
{
}

bool AccountOptionsViewCtrl::getNegativeBalanceSwitchStatus()
{
    return base::Defaults::standard().boolForKey(kNegativeTransferKey);
}

void AccountOptionsViewCtrl::negativeTransferSwitchChanged(bool on)
{
    auto& defaults = base::Defaults::standard();
    defaults.setBool(on, kNegativeTransferKey);
    if (!defaults.synchronize())
        base::log("The negative-transfer preference could not be written to the settings file");
}

std::vector<SwitchRowsViewCtrl::Section> AccountOptionsViewCtrl::makeSections()
{
    return { { "", "",
        { { base::L("Show Upcoming Transactions"), "upcoming_transaction.png",
              [] { return AutoTransactionController::canShowUpcomingTransactions(); },
              [](bool on) { AutoTransactionController::setShowUpcomingTransactions(on); }, {} },
            { base::L("Financial Year is\nApril to March"), "ie_date.png",
                [] { return AppSettingManager::isFinacialYearAprilToMarch(); },
                [](bool on) { AppSettingManager::setIsFinacialYearAprilToMarch(on); }, {} },
            { base::L("Allow Negative Balance during Transfer"), "negative_balance.png",
                [] { return getNegativeBalanceSwitchStatus(); }, [](bool on) { negativeTransferSwitchChanged(on); },
                {} } } } };
}
