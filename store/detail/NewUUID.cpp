#include "store/detail/NewUUID.h"

#include "platform/base/UUID.h"

namespace store::detail {

std::string newUUIDText()
{
    return base::UUID::random().toString();
}

} // namespace store::detail
