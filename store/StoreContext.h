#pragma once

#include <memory>

#include "platform/data/Context.h"

// Where the bookkeeping store finds "the context": the one object-store context of the app. The
// app shell sets it once at start (tests set their own); every data-access class of the store
// takes it from here at the moment of the call. Its saves are announced (StoreEvents). Any thread.
class StoreContext {
public:
    // The context, or nothing before the shell (or a test) has set one.
    static std::shared_ptr<data::Context> get();
    static void set(std::shared_ptr<data::Context> context);
};
