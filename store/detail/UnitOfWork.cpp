#include "store/detail/UnitOfWork.h"

#include "platform/base/Log.h"
#include "store/VlxEventKit.h"

namespace store::detail {

namespace {

// A "notification" that names a calendar event rather than "no reminder".
bool isEventIdentifier(const std::string& notification)
{
    return !notification.empty() && notification != "None";
}

}  // namespace

UnitOfWork::UnitOfWork(std::shared_ptr<data::Context> context)
    : context_(std::move(context))
{
}

UnitOfWork::~UnitOfWork()
{
    if (!finished_)
        rollBack();
}

void UnitOfWork::track(const std::shared_ptr<data::Object>& row, services::EventSpan span)
{
    if (row)
        rows_.push_back({row, span});
}

base::Status UnitOfWork::commit()
{
    finished_ = true;
    auto status = context_->save();
    if (status.isOk())
        return status;
    base::log("Could not save the store: " + status.message() + "; the change was undone");
    rollBack();
    return status;
}

void UnitOfWork::rollBack()
{
    finished_ = true;
    context_->rollback();
    auto eventKit = rows_.empty() ? nullptr : VlxEventKit::sharedManager();
    if (!eventKit)
        return;
    // The rolled-back rows keep the values they had, so their event identifiers are still there.
    for (const auto& tracked : rows_) {
        auto notification = tracked.row->text("notification");
        if (isEventIdentifier(notification))
            eventKit->deleteEventWithIdentifier(notification, tracked.span);
    }
}

base::Status saveOrRollBack(const std::shared_ptr<data::Context>& context)
{
    if (!context)
        return base::Status::error("The store has no context");
    auto status = context->save();
    if (!status.isOk()) {
        base::log("Could not save the store: " + status.message() + "; the change was undone");
        context->rollback();
    }
    return status;
}

}  // namespace store::detail
