#include "platform/ui/DrawCounts.h"

#include "platform/base/NoDestructor.h"

namespace ui {

DrawCounts& DrawCounts::current()
{
    static base::NoDestructor<DrawCounts> counts;
    return *counts;
}

} // namespace ui
