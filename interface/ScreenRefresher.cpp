#include "interface/ScreenRefresher.h"

#include "platform/base/Dispatch.h"
#include "platform/ui/ViewController.h"

ScreenRefresher::ScreenRefresher(
    std::weak_ptr<ui::ViewController> screen, std::function<void()> redraw, std::vector<std::string> notificationNames)
    : watch_(std::make_shared<Watch>(Watch { std::move(screen), std::move(redraw), false }))
{
    for (auto& name : notificationNames) {
        observations_.push_back(base::NotificationCenter::defaultCenter().addObserver(
            std::move(name), [watch = watch_](const base::Notification&) {
                // A state changed on another thread is shown from the main one.
                if (base::Dispatch::isMainThread())
                    changed(*watch);
                else
                    base::Dispatch::main().async([watch] { changed(*watch); });
            }));
    }
}

void ScreenRefresher::changed(Watch& watch)
{
    auto screen = watch.screen.lock();
    if (!screen)
        return;
    if (!screen->isAppearingOrVisible()) {
        watch.stale = true;
        return;
    }
    watch.stale = false;
    if (watch.redraw)
        watch.redraw();
}

bool ScreenRefresher::redrawIfStale()
{
    if (!watch_ || !watch_->stale)
        return false;
    watch_->stale = false;
    if (watch_->redraw)
        watch_->redraw();
    return true;
}

bool ScreenRefresher::isStale() const
{
    return watch_ && watch_->stale;
}
