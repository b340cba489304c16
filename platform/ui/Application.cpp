#include "platform/ui/Application.h"

#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"

namespace ui {

Application& Application::sharedApplication()
{
    static base::NoDestructor<Application> application;
    return *application;
}

void Application::reset()
{
    delegate_.reset();
    state_ = ApplicationState::NotRunning;
    shortcutItems_.clear();
    opener_ = {};
    closingWaiter_ = {};
}

bool Application::waitWhileClosing(const std::function<bool()>& done) const
{
    if (!closingWaiter_)
        return false;
    closingWaiter_(done);
    return true;
}

void Application::finishLaunching(const LaunchOptions& options)
{
    if (state_ != ApplicationState::NotRunning)
        return;
    state_ = ApplicationState::Inactive;
    auto delegate = delegate_;
    bool proceed = delegate ? delegate->applicationDidFinishLaunchingWithOptions(*this, options) : true;
    if (proceed && options.url && delegate)
        delegate->applicationOpenURL(*this, *options.url);
    if (proceed && options.shortcutItem && delegate)
        delegate->applicationPerformActionForShortcutItem(*this, *options.shortcutItem, [](bool) {});
    if (options.refusedFile && delegate)
        delegate->applicationDidRefuseFile(*this, *options.refusedFile);
    becomeActive();
}

void Application::becomeActive()
{
    if (state_ != ApplicationState::Inactive)
        return;
    state_ = ApplicationState::Active;
    if (auto delegate = delegate_)
        delegate->applicationDidBecomeActive(*this);
}

void Application::resignActive()
{
    if (state_ != ApplicationState::Active)
        return;
    if (auto delegate = delegate_)
        delegate->applicationWillResignActive(*this);
    state_ = ApplicationState::Inactive;
}

void Application::windowDidGainFocus()
{
    if (state_ == ApplicationState::Background)
        windowDidRestore();
    becomeActive();
}

void Application::windowDidLoseFocus()
{
    resignActive();
}

void Application::windowDidMinimize()
{
    if (state_ != ApplicationState::Active && state_ != ApplicationState::Inactive)
        return;
    resignActive();
    state_ = ApplicationState::Background;
    if (auto delegate = delegate_)
        delegate->applicationDidEnterBackground(*this);
}

void Application::windowDidRestore()
{
    if (state_ != ApplicationState::Background)
        return;
    if (auto delegate = delegate_)
        delegate->applicationWillEnterForeground(*this);
    state_ = ApplicationState::Inactive;
}

void Application::terminate()
{
    if (state_ == ApplicationState::NotRunning)
        return;
    windowDidMinimize();
    if (auto delegate = delegate_)
        delegate->applicationWillTerminate(*this);
    state_ = ApplicationState::NotRunning;
}

bool Application::openURL(const std::string& url)
{
    if (state_ == ApplicationState::NotRunning)
        return false;
    auto delegate = delegate_;
    return delegate && delegate->applicationOpenURL(*this, url);
}

void Application::refuseFile(const RefusedFile& file)
{
    if (state_ == ApplicationState::NotRunning)
        return;
    if (auto delegate = delegate_)
        delegate->applicationDidRefuseFile(*this, file);
}

void Application::performShortcutItem(const ShortcutItem& item, std::function<void(bool)> completion)
{
    if (!completion)
        completion = [](bool) {};
    auto delegate = delegate_;
    if (state_ == ApplicationState::NotRunning || !delegate) {
        completion(false);
        return;
    }
    delegate->applicationPerformActionForShortcutItem(*this, item, std::move(completion));
}

base::Status Application::openExternalURL(const std::string& url) const
{
    if (!opener_)
        return base::Status::other("No desktop to open \"" + url + "\" with");
    return opener_(url);
}

} // namespace ui
