#include "recurring/RecurringControl.h"

#include "platform/base/Clock.h"

#include "recurring/RepeatTypeCalculator.h"
#include "recurring/detail/RecurringGenerator.h"
#include "store/VXDateTimeUtils.h"

namespace {

// The generator of a side's rows.
template <TransactionSide Side>
constexpr recurring::detail::RecurringGenerator kSideGenerator { Side == TransactionSide::Expense
        ? recurring::detail::RecurringGenerator::Kind::Expense
        : recurring::detail::RecurringGenerator::Kind::Income };

} // namespace

template <TransactionSide Side>
RecurringPassResult RecurringControl<Side>::update(const Templates& templates, std::optional<base::Date> tillDate) const
{
    return kSideGenerator<Side>.update(templates, tillDate);
}

template <TransactionSide Side>
std::optional<base::Date> RecurringControl<Side>::getLastRecurringDate(
    base::Date date, std::string_view recurringType) const
{
    return RepeatTypeCalculator::getLastRecurringDate(date, recurringType);
}

template <TransactionSide Side>
base::Status RecurringControl<Side>::deleteForRecurring(const TemplatePtr& recurring, base::Date date) const
{
    return kSideGenerator<Side>.deleteForRecurring(recurring, date);
}

template <TransactionSide Side>
base::Status RecurringControl<Side>::purgeAfter(const Templates& templates, base::Date limit) const
{
    return kSideGenerator<Side>.purgeAfter(templates, limit);
}

template <TransactionSide Side> base::Date RecurringControl<Side>::financialYearEnd()
{
    return VXDateTimeUtils().getFinancialYearStartEndForDate(base::Clock::now(), ValidateWithCurrentDate::No).endDate;
}

template class RecurringControl<TransactionSide::Income>;
template class RecurringControl<TransactionSide::Expense>;
