#pragma once

#include <memory>

#include "platform/host/Driver.h"

#include "history/tests/HistoryTestSupport.h"
#include "interface/tests/AccountFrame.h"
#include "interface/tests/PumpUntil.h"

namespace historyscreentest {

// The app frame a screen is handed: one account as the default; it counts the requests to open
// the add screen.
class FakeFrame : public interfacetest::AccountFrame {
public:
    int addRequests = 0;

    void addTransaction() override { ++addRequests; }
};

using interfacetest::pumpUntil;

} // namespace historyscreentest
