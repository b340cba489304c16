#include "store/detail/UnitOfWork.h"

#include "platform/base/Log.h"

#include "store/detail/InsertRow.h"
#include "store/detail/PendingReminders.h"

namespace store::detail {

UnitOfWork::UnitOfWork(std::shared_ptr<data::Context> context)
    : context_(std::move(context))
{
}

UnitOfWork::~UnitOfWork()
{
    if (!finished_)
        rollBack();
}

base::Status UnitOfWork::commit()
{
    finished_ = true;
    return saveOrRollBack(context_);
}

void UnitOfWork::rollBack()
{
    finished_ = true;
    context_->rollback();
    PendingReminders::removeRolledBack(context_);
}

base::Status saveOrRollBack(const std::shared_ptr<data::Context>& context)
{
    if (!context)
        return base::Status::other("The store has no context");
    auto status = context->save();
    if (status.isOk()) {
        PendingReminders::forgetSaved(context);
        return status;
    }
    base::log("Could not save the store: " + status.message() + "; the change was undone");
    context->rollback();
    PendingReminders::removeRolledBack(context);
    return status;
}

std::shared_ptr<data::Object> insertAndSave(
    const std::shared_ptr<data::Context>& context, const std::string& entity, const data::Dictionary& values)
{
    if (!context)
        return nullptr;
    std::shared_ptr<data::Object> row;
    context->performAndWait([&] {
        UnitOfWork unit(context);
        row = insertRow(*context, entity, values);
        if (!row || !unit.commit().isOk())
            row = nullptr;
    });
    return row;
}

} // namespace store::detail
