#pragma once

#include "platform/base/Decimal.h"

// Told by the decimal keypad of the amount after every key it takes.
class VXDeciBoardViewDelegate {
public:
    virtual ~VXDeciBoardViewDelegate() = default;
    virtual void didAmountEntered(const base::Decimal& amount) = 0;
};
