#pragma once

// Told by the currency chooser after it saved an account's new currency.
class CurrencyListViewDelegate {
public:
    virtual ~CurrencyListViewDelegate() = default;
    virtual void didCurrencySelected() = 0;
};
