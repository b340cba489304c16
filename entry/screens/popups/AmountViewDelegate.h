#pragma once

#include "platform/base/Decimal.h"

// Told by the amount popup what the user settled on.
class AmountViewDelegate {
public:
    virtual ~AmountViewDelegate() = default;
    // Done: the amount to put into the form.
    virtual void didAmountEntered(const base::Decimal& amount) = 0;
    // The popup was closed without Done; the form keeps its amount.
    virtual void didCancelButtonTapped() { }
    // Ctrl+S or Ctrl+Enter on the popup: the amount was given (didAmountEntered) and the popup is
    // gone; the form saves now.
    virtual void didAskToSaveTransaction() { }
};
