#pragma once

#include <string>
#include <string_view>

#include "platform/base/Date.h"

// The line the repeat-type pickers show under the chosen type: "Next repeat date", a line break,
// a blank and the date one step of the type after `startDate` ("d-MMM-yyyy, EEEE"). Empty for
// no repetition and texts that are no repeat type. Any thread.
std::string nextRepeatDateText(base::Date startDate, std::string_view repeatType);
