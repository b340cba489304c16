#include "platform/ui/DrawCounts.h"

namespace ui {

DrawCounts& DrawCounts::current()
{
    static DrawCounts counts;
    return counts;
}

} // namespace ui
