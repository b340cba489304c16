#pragma once

#include <memory>
#include <string_view>

#include "platform/data/Context.h"

namespace store::detail {

// Inserts a row of `entity` with these values (attributes and to-one relationships by name),
// written whole by one statement. Nothing when the store cannot be written (another program
// holds its write lock past the busy timeout, a full disk): the reason is logged, nothing of the
// row is in the store, and the context's next save fails too, so a change that needed the row is
// undone rather than saved without it. Call it under the context's lock.
std::shared_ptr<data::Object> insertRow(
    data::Context& context, std::string_view entity, const data::Dictionary& values);

} // namespace store::detail
