// tallibo-accounts-flow: the app as tallibo starts it, with the account pager pushed onto the Home
// tab once the tabs show, so that a test can walk from the pager's account-list button through the
// Accounts screen in a real window. Only the tests build it.
#include <memory>

#include "history/screens/AccountViewCtrl.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/host/AppRunner.h"
#include "platform/host/Window.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "shell/PurseAppDelegate.h"
#include "shell/RootViewCtrl.h"

namespace {

class AccountsFlowDelegate : public PurseAppDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(
        ui::Application& application, const ui::LaunchOptions& options) override
    {
        const bool launched = PurseAppDelegate::applicationDidFinishLaunchingWithOptions(application, options);
        pushPagerWhenTheTabsShow();
        return launched;
    }

private:
    void pushPagerWhenTheTabsShow()
    {
        auto tabs = rootViewCtrl_ ? rootViewCtrl_->tabBarController_ : nullptr;
        auto home = tabs && !tabs->viewControllers().empty()
            ? std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().front())
            : nullptr;
        if (!home) {
            base::Dispatch::after(0.2, [this] { pushPagerWhenTheTabsShow(); });
            return;
        }
        auto pager = std::make_shared<AccountViewCtrl>();
        pager->setRootViewCtrl_(rootViewCtrl_);
        home->pushViewController(pager, false);
        base::log("Account pager shown");
    }
};

} // namespace

int main(int argc, char** argv)
{
    auto delegate = std::make_shared<AccountsFlowDelegate>();
    host::AppRunner::Options options;
    options.title = "Tallibo";
    options.windowOpened = [delegate](host::Window& window) { delegate->setQuitHandler([&window] { window.quit(); }); };
    return host::AppRunner::run(argc, argv, delegate, options);
}
