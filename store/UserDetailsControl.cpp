#include "store/UserDetailsControl.h"

#include "store/detail/Fetch.h"
#include "store/detail/UnitOfWork.h"

std::shared_ptr<UserDetails> UserDetailsControl::getUserDetailsForContext(
    const std::shared_ptr<data::Context>& context) const
{
    return store::detail::fetchFirst(context, "UserDetails", std::nullopt);
}

base::Status UserDetailsControl::saveContext(const std::shared_ptr<data::Context>& context) const
{
    return store::detail::saveOrRollBack(context);
}
