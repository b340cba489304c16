#pragma once

#include <memory>
#include <string>

#include "platform/data/Context.h"
#include "platform/data/Object.h"
#include "platform/services/EventStore.h"

// The calendar events made for rows that are not saved yet. When a save fails and the context is
// rolled back, the events of the rows that vanished with it are removed again, so no reminder
// outlives its row. Any thread.
//
// Locks: the list has a mutex of its own, always taken after the context's lock and never held
// while another context's lock is taken, so a background pass and a save on the main thread
// cannot wait on each other. forgetSaved and removeRolledBack take the context's lock
// themselves and decide only about the rows of that context.
namespace store::detail {

class PendingReminders {
public:
    // Remembers the event made for a row just inserted.
    static void add(const std::shared_ptr<data::Object>& row, std::string eventIdentifier, services::EventSpan span);
    // After a successful save of `context`: forgets every row of it that is saved or gone.
    static void forgetSaved(const std::shared_ptr<data::Context>& context);
    // After a rollback of `context`: removes the events of the rows the rollback undid, and
    // forgets them.
    static void removeRolledBack(const std::shared_ptr<data::Context>& context);
};

} // namespace store::detail
