#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"

#include "store/PurseAppModel.h"
#include "store/ReminderOffsets.h"
#include "store/RepeatType.h"

// One transaction to save, as the entry forms fill it and hand it to IncomeExpDBInterface.
// ExpenseData and IncomeData have the same fields. Plain values; not shared between threads.
struct TransactionData {
    std::shared_ptr<AccountRecord> accounts_; // the account to book into
    std::optional<base::Decimal> amount_;
    std::string category_;
    std::int64_t categoryIconIdx_ = 0; // for the screens; the store does not keep it
    base::Date date_; // also the start of a repetition
    std::string notification_ { ReminderOffsets::kNoReminder }; // reminder-offset text, or no reminder
    std::string comments_;
    std::string transactionType_; // "Income" or "Expense"
    RepeatType recurringType_;
    bool isRecurring_ = false; // make a repeating template
    std::optional<base::Date> recurringUntil_; // end of the repetition; nothing: no end
    base::Date lastRecurringDate_; // the template's last occurrence at creation
    bool expired_ = false;
    // Saving the row raises its category's use counter (the frequent categories); the older
    // pushed entry screens save without.
    bool raisesCategoryCount_ = true;
};

struct ExpenseData : TransactionData {
    ExpenseData() { transactionType_ = "Expense"; }
};

struct IncomeData : TransactionData {
    IncomeData() { transactionType_ = "Income"; }
};
