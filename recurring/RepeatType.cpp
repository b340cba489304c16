#include "recurring/RepeatType.h"

RepeatType::RepeatType()
    : repeatTypeArr_ { "None", "Daily", "Weekly", "Bi-Weekly", "Fortnightly", "Monthly", "Bi-Monthly", "Quarterly",
        "Yearly" }
{
}
