#include "history/screens/detail/AccountsScreenOpener.h"

#include "platform/base/Log.h"
#include "platform/ui/NavigationController.h"

#include "interface/ScreenDestinations.h"

namespace history::detail {

void pushAccountSummary(ui::ViewController& screen, const std::string& screenName)
{
    auto* navigation = screen.navigationController();
    if (!navigation) {
        base::log(screenName + " -> the Accounts screen needs a navigation controller");
        return;
    }
    if (auto accounts = ScreenDestinations::make(ScreenDestinations::Screen::Accounts))
        navigation->pushViewController(accounts, true);
}

} // namespace history::detail
