#pragma once

// Told by the account add and edit popup after it saved an account.
class AccountEditViewDelegate {
public:
    virtual ~AccountEditViewDelegate() = default;
    virtual void didAccountUpdated() = 0;
};
