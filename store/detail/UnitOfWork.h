#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/Status.h"
#include "platform/data/Context.h"

// One store change that is saved whole or not at all. Run it inside the context's
// performAndWait, so no other thread's change lands between its steps. commit() saves; when the
// save fails, or when the unit ends without commit(), every unsaved change of the context is
// rolled back (so nothing stays pending to fail later saves) and the calendar events made for
// the undone rows are removed again (PendingReminders). Not shared between threads.
namespace store::detail {

class UnitOfWork {
public:
    explicit UnitOfWork(std::shared_ptr<data::Context> context);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    [[nodiscard]] base::Status commit();

private:
    void rollBack();

    const std::shared_ptr<data::Context> context_;
    bool finished_ = false;
};

// Saves the context; on failure rolls every unsaved change back, removes the events of the undone
// rows and logs why.
[[nodiscard]] base::Status saveOrRollBack(const std::shared_ptr<data::Context>& context);

// Inserts a row of the entity with these values (insertRow) and saves it as one unit; nothing
// when there is no context, the insert fails or the save fails (every unsaved change of the
// context is then undone).
std::shared_ptr<data::Object> insertAndSave(
    const std::shared_ptr<data::Context>& context, const std::string& entity, const data::Dictionary& values);

// Runs a change inside the context's performAndWait and saves it as one unit (saveOrRollBack).
// Answers an error, running nothing, when there is no context. A change that answers a
// base::Status stops the unit when that is not ok: nothing is saved, every unsaved change of the
// context is rolled back (as by UnitOfWork), and that status is answered.
template <typename Change>
[[nodiscard]] base::Status performAndSave(const std::shared_ptr<data::Context>& context, Change change)
{
    if (!context)
        return base::Status::other("The store has no context");
    base::Status status;
    context->performAndWait([&] {
        if constexpr (std::is_same_v<std::invoke_result_t<Change&>, base::Status>) {
            UnitOfWork unit(context);
            if (auto stopped = change(); !stopped.isOk()) {
                status = stopped;
                return;
            }
            status = unit.commit();
        } else {
            change();
            status = saveOrRollBack(context);
        }
    });
    return status;
}

} // namespace store::detail
