#include "interface/HapticManager.h"

HapticManager& HapticManager::sharedManager()
{
    static HapticManager manager;
    return manager;
}

void HapticManager::provideHapticFeedback()
{
    ++feedbackCount_;
}
