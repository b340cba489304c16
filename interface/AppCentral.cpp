#include "interface/AppCentral.h"

#include "platform/base/Log.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "interface/AppFrame.h"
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

base::Status AppCentral::setDefaultAccount(const std::shared_ptr<AccountRecord>& account)
{
    auto root = rootViewCtrl_.lock();
    // The default chosen again changes nothing, so nothing is saved: a save would be announced
    // to every screen that follows the store, the pager that chose it among them.
    if (auto current = root ? root->defaultAccount() : nullptr; current && current != account)
        current->setValue("isDefault", std::int64_t(0));
    if (!account)
        return base::Status::ok();
    account->setValue("isDefault", std::int64_t(1));
    auto context = account->context() ? account->context() : ctx_;
    if (!context)
        return base::Status::other("There is no store to save the default account in");
    auto status = context->save();
    if (!status) {
        base::log("The default account could not be saved: " + status.message());
        context->rollback();
    }
    return status;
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
    screenWidth_ = 0;
    screenHt_ = 0;
    isSplitView_ = ui::Screen::main().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
}
