#pragma once

#include <memory>
#include <string>

#include "platform/data/Object.h"
#include "platform/services/EventStore.h"

// The calendar events made for rows that are not saved yet. When a save fails and the context is
// rolled back, the events of the rows that vanished with it are removed again, so no reminder
// outlives its row. Any thread.
namespace store::detail {

class PendingReminders {
public:
    // Remembers the event made for a row just inserted.
    static void add(const std::shared_ptr<data::Object>& row, std::string eventIdentifier, services::EventSpan span);
    // After a successful save: forgets every row that is saved or gone.
    static void forgetSaved();
    // After a rollback: removes the events of the rows the rollback undid, and forgets them.
    static void removeRolledBack();
};

} // namespace store::detail
