#pragma once

#include <memory>

class LayoutCalculator;

// Picks the account pager's layout calculator by the device idiom.
class LayoutFactory {
public:
    // A new iPadLayoutCalculator on a tablet, else a new iPhoneLayoutCalculator.
    static std::shared_ptr<LayoutCalculator> createObject();
};
