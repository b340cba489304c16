#include "recurring/RecurringIncomeControl.h"

#include "platform/base/Clock.h"

#include "recurring/RepeatTypeCalculator.h"
#include "recurring/detail/RecurringGenerator.h"
#include "store/VXDateTimeUtils.h"

namespace {

constexpr recurring::detail::RecurringGenerator kIncomeGenerator {
    recurring::detail::RecurringGenerator::Kind::Income
};

} // namespace

RecurringPassResult RecurringIncomeControl::updateRecurringIncome(
    const std::vector<std::shared_ptr<RecurringTransactions>>& templates) const
{
    return kIncomeGenerator.update(templates, std::nullopt);
}

RecurringPassResult RecurringIncomeControl::updateRecurringIncome(
    const std::vector<std::shared_ptr<RecurringTransactions>>& templates, base::Date tillDate) const
{
    return kIncomeGenerator.update(templates, tillDate);
}

std::optional<base::Date> RecurringIncomeControl::getLastRecurringDate(
    base::Date date, std::string_view recurringType) const
{
    return RepeatTypeCalculator::getLastRecurringDate(date, recurringType);
}

base::Status RecurringIncomeControl::deleteIncomeForRecurring(
    const std::shared_ptr<RecurringTransactions>& recurring, base::Date date) const
{
    return kIncomeGenerator.deleteForRecurring(recurring, date);
}

base::Status RecurringIncomeControl::deleteRecurringIncomeAfterCurrentFinancialYear(
    const std::vector<std::shared_ptr<RecurringTransactions>>& templates) const
{
    auto now = base::Clock::now();
    auto yearEnd = VXDateTimeUtils().getFinancialYearStartEndForDate(now, ValidateWithCurrentDate::No).endDate;
    return kIncomeGenerator.purgeAfter(templates, yearEnd);
}

base::Status RecurringIncomeControl::deleteRecurringIncomeAfterCurrentDay(
    const std::vector<std::shared_ptr<RecurringTransactions>>& templates) const
{
    return kIncomeGenerator.purgeAfter(templates, base::Clock::now());
}
