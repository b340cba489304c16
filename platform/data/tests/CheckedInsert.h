#pragma once

#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/data/Context.h"

namespace data::testing {

// A new object of `entity` in `context`, unsaved, as Context::insertNewObject makes it. When the
// store cannot be written (another program holds its lock past the bound, a full disk) the answer
// is nullptr and the test fails with the reason: a helper that went on to set the object's values
// would crash the test instead of saying why. Safe from any thread.
inline std::shared_ptr<Object> insertChecked(Context& context, std::string_view entity)
{
    base::Status error;
    auto object = context.insertNewObject(entity, error);
    if (!object)
        ADD_FAILURE() << "could not insert a new " << entity << ": " << error.message();
    return object;
}

} // namespace data::testing
