#include "recurring/RecurringExpenseControl.h"

#include "platform/base/Clock.h"

#include "recurring/RepeatTypeCalculator.h"
#include "recurring/detail/RecurringGenerator.h"
#include "store/VXDateTimeUtils.h"

namespace {

constexpr recurring::detail::RecurringGenerator kExpenseGenerator {
    recurring::detail::RecurringGenerator::Kind::Expense
};

} // namespace

RecurringPassResult RecurringExpenseControl::updateRecurringExpense(
    const std::vector<std::shared_ptr<RecurringTransactions>>& templates) const
{
    return kExpenseGenerator.update(templates, std::nullopt);
}

RecurringPassResult RecurringExpenseControl::updateRecurringExpense(
    const std::vector<std::shared_ptr<RecurringTransactions>>& templates, base::Date tillDate) const
{
    return kExpenseGenerator.update(templates, tillDate);
}

std::optional<base::Date> RecurringExpenseControl::getLastRecurringDate(
    base::Date date, std::string_view recurringType) const
{
    return RepeatTypeCalculator::getLastRecurringDate(date, recurringType);
}

base::Status RecurringExpenseControl::deleteExpenseForRecurring(
    const std::shared_ptr<RecurringTransactions>& recurring, base::Date date) const
{
    return kExpenseGenerator.deleteForRecurring(recurring, date);
}

base::Status RecurringExpenseControl::deleteRecurringExpenseAfterCurrentFinancialYear(
    const std::vector<std::shared_ptr<RecurringTransactions>>& templates) const
{
    auto now = base::Clock::now();
    auto yearEnd = VXDateTimeUtils().getFinancialYearStartEndForDate(now, ValidateWithCurrentDate::No).endDate;
    return kExpenseGenerator.purgeAfter(templates, yearEnd);
}

base::Status RecurringExpenseControl::deleteRecurringExpenseAfterCurrentDay(
    const std::vector<std::shared_ptr<RecurringTransactions>>& templates) const
{
    return kExpenseGenerator.purgeAfter(templates, base::Clock::now());
}
