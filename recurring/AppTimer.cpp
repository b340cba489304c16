#include "recurring/AppTimer.h"

#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Timer.h"

AppTimer& AppTimer::sharedInstance()
{
    static base::NoDestructor<AppTimer> instance;
    return *instance;
}

void AppTimer::setDataSync(std::function<void()> dataSync)
{
    std::lock_guard lock(mutex_);
    dataSync_ = std::move(dataSync);
}

void AppTimer::startSyncTimer()
{
    std::shared_ptr<base::Timer> timer;
    {
        std::lock_guard lock(mutex_);
        if (!dataSync_) {
            base::log("RootviewCtrl is nil in AppTimer");
            return;
        }
        if (syncTimer_)
            syncTimer_->invalidate();
        syncTimer_ = base::Timer::scheduled(kSyncInterval, base::Timer::Repeats::Yes, [this] {
            std::function<void()> dataSync;
            {
                std::lock_guard lock(mutex_);
                dataSync = dataSync_;
            }
            if (dataSync)
                dataSync();
        });
        timer = syncTimer_;
    }
    // The first sync runs at once, before the first interval has passed.
    timer->fire();
    base::trace("Fire DataSync");
}

void AppTimer::resetForTesting()
{
    std::lock_guard lock(mutex_);
    if (syncTimer_)
        syncTimer_->invalidate();
    syncTimer_.reset();
    dataSync_ = nullptr;
}

void AppTimer::stopSyncTimer()
{
    std::lock_guard lock(mutex_);
    if (syncTimer_)
        syncTimer_->invalidate();
    syncTimer_.reset();
    base::trace("Invalidate DataSync");
}

bool AppTimer::isRunning() const
{
    std::lock_guard lock(mutex_);
    return syncTimer_ && syncTimer_->isValid();
}
