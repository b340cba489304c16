#include "recurring/RepeatType.h"

RepeatType::RepeatType()
    : repeatTypeArr_ { "None", "Daily", "Weekly", "Bi-Weekly", "Fortnightly", "Monthly", "Quarterly", "Bi-Monthly",
        "Yearly" }
{
}
