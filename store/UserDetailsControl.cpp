#include "store/UserDetailsControl.h"

#include "platform/base/Log.h"

#include "store/detail/Fetch.h"
#include "store/detail/UnitOfWork.h"

std::shared_ptr<UserDetails> UserDetailsControl::getUserDetailsForContext(
    const std::shared_ptr<data::Context>& context) const
{
    return store::detail::fetchFirst(context, "UserDetails", std::nullopt);
}

std::shared_ptr<UserDetails> UserDetailsControl::settleUserDetails(const std::shared_ptr<data::Context>& context) const
{
    if (!context)
        return nullptr;
    std::shared_ptr<UserDetails> details;
    context->performAndWait([&] {
        details = getUserDetailsForContext(context);
        if (details)
            return;
        // The one row has no stamps.
        base::Status error;
        details = context->insertNewObject("UserDetails", error);
        if (!details)
            base::log("The user-details row could not be made: " + error.message());
        else if (!store::detail::saveOrRollBack(context).isOk())
            details = nullptr;
    });
    return details;
}

base::Status UserDetailsControl::saveContext(const std::shared_ptr<data::Context>& context) const
{
    return store::detail::saveOrRollBack(context);
}
