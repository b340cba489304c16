#pragma once

#include <string>
#include <vector>

// The nine repeat-type texts in display order, "None" first ("Monthly", then "Bi-Monthly", then
// "Quarterly"). The texts are what templates store and screens pass around; screens show
// base::L() of them. A new entry's default repeat type is the first element. Plain value.
struct RepeatType {
    RepeatType();

    std::vector<std::string> repeatTypeArr_;
};
