#include "interface/HapticManager.h"

#include "platform/base/NoDestructor.h"

HapticManager& HapticManager::sharedManager()
{
    static base::NoDestructor<HapticManager> manager;
    return *manager;
}

void HapticManager::provideHapticFeedback()
{
    ++feedbackCount_;
}
