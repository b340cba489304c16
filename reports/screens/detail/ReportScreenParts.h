#pragma once

#include <memory>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"

#include "reports/ReportPeriod.h"
#include "store/PurseAppModel.h"

class AppFrame;
class AppTheme;

// Small answers every report screen asks for in the same words: the theme it draws with, whether
// it runs on the tablet, the frame's default account and amount format, and the period of a
// period control's segment. Main thread.
namespace reports::detail {

// The theme chosen now.
std::shared_ptr<AppTheme> theme();

// Whether the app runs on the tablet, where the report screens are laid out larger.
bool isPad();

// The frame's default account; none while there is no frame or no account.
std::shared_ptr<AccountRecord> defaultAccount(const std::weak_ptr<AppFrame>& root);

// `amount` in the frame's amount format; its plain digits while there is no frame or format.
std::string amountText(const std::weak_ptr<AppFrame>& root, const base::Decimal& amount);

// The period of a period control's segment: 0 a day, 1 a week, 2 a month, any other `yearKind`
// (the calendar or the financial year, as the report counts its years).
ReportPeriodKind periodKind(int segment, ReportPeriodKind yearKind);

// The reference date a period control's segment steps: the day's for 0, the week's for 1, the
// month's for 2, the year's for any other.
base::Date& dateOfSegment(int segment, base::Date& day, base::Date& week, base::Date& month, base::Date& year);

} // namespace reports::detail
