#include "store/RepetitionEnd.h"

#include "platform/base/Localization.h"

std::string RepetitionEnd::beforeStartMessage()
{
    return base::L("Select an end date greater than start date");
}
