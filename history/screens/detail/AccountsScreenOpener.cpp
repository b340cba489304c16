#include "history/screens/detail/AccountsScreenOpener.h"

#include "platform/base/Log.h"
#include "platform/ui/NavigationController.h"

#include "accounts/screens/AccountSummaryViewController.h"

namespace history::detail {

void pushAccountSummary(ui::ViewController& screen, const std::weak_ptr<AppFrame>& root, const std::string& screenName)
{
    auto* navigation = screen.navigationController();
    if (!navigation) {
        base::log(screenName + " -> the Accounts screen needs a navigation controller");
        return;
    }
    auto accounts = std::make_shared<AccountSummaryViewController>();
    accounts->setRootViewCtrl_(root);
    navigation->pushViewController(accounts, true);
}

} // namespace history::detail
