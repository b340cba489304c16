#pragma once

// The toolkit's side of interface files: which classes a file may hold and how each property of an
// object reaches the view. Used by InterfaceFile only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/ui/Geometry.h"

namespace ui {
class View;
}

namespace ui::detail {

// Makes a view of one class. `properties` is the object's "properties" dictionary (nullptr when
// it has none), for the few settings a class takes only when made (a button's type, a table's
// style); the loader applies every property afterwards all the same.
using InterfaceClassFactory
    = std::function<std::shared_ptr<View>(const Rect& frame, const base::Value::Dictionary* properties)>;

// The toolkit's own classes by the names interface files use ("Label", "Button", ...).
std::map<std::string, InterfaceClassFactory, std::less<>> builtInInterfaceClasses();

// Sets the properties of an interface object on `view`, in a fixed order that does not depend on
// the file's. Returns an empty text when all were set, else why one was not (an unknown property,
// one the view's class does not have, or a value of the wrong kind such as an unknown font, image
// or enumeration name); properties before it may have been set.
std::string applyInterfaceProperties(View& view, const base::Value::Dictionary& values);

} // namespace ui::detail
