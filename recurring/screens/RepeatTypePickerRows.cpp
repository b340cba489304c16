#include "recurring/screens/RepeatTypePickerRows.h"

#include <algorithm>

#include "platform/base/Localization.h"

#include "store/RepeatType.h"

RepeatTypePickerRows::RepeatTypePickerRows()
    : types_(RepeatType::allTexts())
{
}

std::optional<std::string> RepeatTypePickerRows::title(int row) const
{
    auto stored = type(row);
    if (!stored)
        return std::nullopt;
    return base::L(*stored);
}

std::optional<std::string> RepeatTypePickerRows::type(int row) const
{
    if (row < 0 || row >= count())
        return std::nullopt;
    return types_[static_cast<std::size_t>(row)];
}

int RepeatTypePickerRows::rowOf(const std::string& type) const
{
    auto found = std::find(types_.begin(), types_.end(), type);
    return found == types_.end() ? 0 : static_cast<int>(found - types_.begin());
}
