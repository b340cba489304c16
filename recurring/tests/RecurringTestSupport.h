#pragma once

#include <string>
#include <vector>

#include "platform/base/Defaults.h"

#include "recurring/AppTimer.h"
#include "recurring/RecurringTransactionsControl.h"
#include "store/RepeatType.h"
#include "store/tests/StoreTestSupport.h"

namespace recurringtest {

using namespace storetest;

// "yyyy-MM-dd HH:mm" in the process time zone, for comparing lists of dates as text.
inline std::string text(base::Date date)
{
    return VXDateTimeUtils().logStringFromDate(date).substr(0, 16);
}

inline std::string joined(const std::vector<base::Date>& dates)
{
    std::string result;
    for (auto date : dates)
        result += (result.empty() ? "" : ", ") + text(date);
    return result;
}

// The store's reset (resetStoreState) and the sync timer's. Every program that uses the recurring
// engine calls it before each test.
inline void resetRecurringState()
{
    resetStoreState();
    AppTimer::sharedInstance().resetForTesting();
}

class RecurringTest : public StoreTest {
protected:
    std::shared_ptr<RecurringTransactions> makeTemplate(const std::shared_ptr<AccountRecord>& account, const char* type,
        const char* recurringType, base::Date start, std::optional<base::Date> endDate = std::nullopt,
        const char* amount = "10", const char* notification = "None")
    {
        // A text that is no repeat type is stored as it is, as an older or a restored store may hold it.
        const auto known = RepeatType::fromText(recurringType);
        auto recurring = RecurringTransactionsControl().addNewRecurringTransWithTransType(type, dec(amount), "Rent",
            start, known.value_or(RepeatType::None), endDate, notification, "Flat", false, start, account);
        if (recurring && !known)
            recurring->setValue("recurringType", std::string(recurringType));
        EXPECT_TRUE(context->save().isOk());
        return recurring;
    }

    // The dates of the rows of `entity` generated from the template, oldest first.
    std::vector<base::Date> bookedDates(
        const std::shared_ptr<RecurringTransactions>& recurring, const char* entity = "Expense")
    {
        return datesOf(entity, data::Predicate::format("recurring = %@", { recurring }));
    }

    std::vector<base::Date> rowDates(const std::shared_ptr<AccountRecord>& account, const char* entity)
    {
        return datesOf(entity, data::Predicate::format("account = %@", { account }));
    }

private:
    // The dates of the rows of `entity` that match, oldest first.
    std::vector<base::Date> datesOf(const char* entity, data::Predicate predicate)
    {
        data::FetchRequest request { entity };
        request.setPredicate(std::move(predicate));
        request.setSortDescriptors({ { "date", true } });
        base::Status error;
        std::vector<base::Date> dates;
        for (const auto& row : context->executeFetchEx(request, error))
            dates.push_back(row->date("date"));
        return dates;
    }
};

} // namespace recurringtest
