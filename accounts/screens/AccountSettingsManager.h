#pragma once

#include <string>

// The accounts screens' one preference: whether the reorder tip shows when the list enters
// reorder mode ("YES", the start value, or "NO" once the tip was closed), kept in the standard
// defaults under "kShowReorderTip". Main thread.
class AccountSettingsManager {
public:
    static void setShowReorderTip(const std::string& show);
    // "YES" or "NO"; stores and answers "YES" when nothing is stored yet.
    static std::string showReorderTip();
};
