#pragma once

#include "entry/screens/pushed/PushedTransactionViewCtrl.h"

// Nothing in the app opens this screen; it is built and tested for a host that wants it.
// The older full-screen form of a new expense, whose rows push their own picker screens and
// whose "Back" saves. Main thread; made with std::make_shared, given the root controller, then
// presented inside a navigation controller.
class NewExpenseViewCtrl : public PushedTransactionViewCtrl {
public:
    NewExpenseViewCtrl()
        : PushedTransactionViewCtrl(true, nullptr)
    {
    }
};
