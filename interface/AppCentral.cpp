#include "interface/AppCentral.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "interface/AppFrame.h"
#include "store/AccountManager.h"
#include "store/StoreContext.h"

AppCentral& AppCentral::instance()
{
    static AppCentral central;
    return central;
}

AppCentral::AppCentral()
    : isSplitView_(ui::Screen::main().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad)
{
}

void AppCentral::setContext(std::shared_ptr<data::Context> context)
{
    ctx_ = std::move(context);
    StoreContext::set(ctx_);
}

std::shared_ptr<data::Context> AppCentral::getContext() const
{
    return ctx_;
}

void AppCentral::setDefaultAccount(const std::shared_ptr<AccountRecord>& account, DefaultAccountDone done)
{
    if (!account) {
        if (done)
            done(base::Status::other("No account to make the default account"));
        return;
    }
    defaultAccountSaves_->waiting.emplace(account, std::move(done));
    saveNextDefaultAccount(defaultAccountSaves_);
}

void AppCentral::saveNextDefaultAccount(const std::shared_ptr<DefaultAccountSaves>& saves)
{
    if (saves->saving || !saves->waiting)
        return;
    auto [account, done] = std::move(*saves->waiting);
    saves->waiting.reset();
    saves->saving = true;
    // The default chosen again changes nothing, so nothing is saved: a save would be announced to
    // every screen that follows the store, the pager that chose it among them.
    base::Dispatch::globalThenMain(
        [saves, account = std::move(account), done = std::move(done)]() mutable -> std::function<void()> {
            auto status = AccountManager().setDefaultAccount(account);
            return [saves, status = std::move(status), done = std::move(done)] {
                if (!status)
                    base::log("The default account could not be saved: " + status.message());
                saves->saving = false;
                if (done)
                    done(status);
                saveNextDefaultAccount(saves);
            };
        });
}

ui::ViewController* AppCentral::currentTopViewController() const
{
    auto window = mainWindow_.lock();
    if (!window)
        return nullptr;
    auto* top = dynamic_cast<ui::ViewController*>(window->rootViewController());
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

void AppCentral::reset()
{
    ctx_.reset();
    mainWindow_.reset();
    rootViewCtrl_.reset();
    defaultAccountSaves_ = std::make_shared<DefaultAccountSaves>();
    screenWidth_ = 0;
    screenHt_ = 0;
    isSplitView_ = ui::Screen::main().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
}
