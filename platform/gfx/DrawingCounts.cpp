#include "platform/gfx/DrawingCounts.h"

namespace gfx {

DrawingCounts& DrawingCounts::current()
{
    thread_local DrawingCounts counts;
    return counts;
}

} // namespace gfx
