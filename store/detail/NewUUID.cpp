#include "store/detail/NewUUID.h"

#include <uuid/uuid.h>

namespace store::detail {

std::string newUUIDText()
{
    uuid_t uuid;
    uuid_generate_random(uuid);
    char text[37];
    uuid_unparse_upper(uuid, text);
    return text;
}

}  // namespace store::detail
