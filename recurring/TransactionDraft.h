#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/Status.h"
#include "store/PurseAppModel.h"

// One new income or expense as an entry form has it when the user taps Done: the kind, the
// account, the amount, the category, the date (also the start of a repetition), the repetition
// with its end, the reminder and the comment. The forms fill one and leave the rules to it:
// validate() says whether it can be saved, with the message the form shows, and save() stores it
// and remembers its category as the last one used for its kind. Plain values, made per commit;
// main thread (it reads the store's context).
//
//     TransactionDraft draft;
//     draft.kind_ = TransactionDraft::Kind::Expense; draft.account_ = account; draft.amount_ = amount; ...
//     if (auto checked = draft.validate(); !checked) { show(draft.problem(), checked.message()); return; }
//     if (auto saved = draft.save(); !saved) { showFailure(saved); return; }
struct TransactionDraft {
    enum class Kind { Expense, Income };
    // Why validate() refuses, in the order it checks.
    enum class Problem {
        None,
        Amount, // no amount above 0 (also none, or an unreadable one)
        Category, // no category: empty or blank
        EndDate, // a repetition that ends before its start
        FarDate, // a date more than kFarDays from today that the user has not confirmed
    };
    static constexpr const char* kNoRepetition = "None";
    // How far from today, in days either way, a date is saved only after the user confirms it.
    static constexpr int kFarDays = 365;

    // The texts the forms show for a refusal.
    static std::string amountRefusedMessage();
    static std::string categoryMissingMessage();
    static std::string endDateWarningMessage();
    // The question asked before saving a far date; it names the date as the Date row shows it.
    static std::string farDateQuestion(base::Date date);
    // Is `category` a category: a name that is not empty or blank.
    static bool hasCategory(const std::string& category);
    // Is `date` more than kFarDays from today, either way?
    static bool isFarFromToday(base::Date date);

    // The category last saved for the kind ("kLastSelectedExpenseCategoryName" /
    // "kLastSelectedIncomeCategoryName" in the standard defaults); nothing when missing or empty.
    static std::optional<std::string> lastSavedCategory(Kind kind);
    // Stores the category as the last one saved for the kind, on disk at once.
    static void setLastSavedCategory(Kind kind, const std::string& category);

    Kind kind_ = Kind::Expense;
    std::shared_ptr<AccountRecord> account_;
    std::optional<base::Decimal> amount_; // nothing when not given or unreadable
    std::string category_;
    std::int64_t categoryIconIdx_ = 0; // for the screens; the store does not keep it
    base::Date date_;
    std::string recurringType_ = kNoRepetition; // "None" for no repetition, else "Daily" ... "Yearly"
    std::optional<base::Date> recurringUntil_; // end of the repetition; nothing: forever. Read only while repeating
    std::string notification_ = "None"; // reminder-offset text, or "None"
    std::string comments_;
    // The user answered Save to the question about this far date.
    bool farDateConfirmed_ = false;

    bool isExpense() const { return kind_ == Kind::Expense; }
    bool isRepeating() const { return recurringType_ != kNoRepetition; }

    // The first reason, in the order of Problem, why the draft cannot be saved; None when it can.
    Problem problem() const;
    // Ok when the draft can be saved; else an error whose message is the one the form shows for
    // problem(). The account is not checked here: save() answers the store's reason without one.
    [[nodiscard]] base::Status validate() const;

    // Saves the draft when validate() allows it: remembers its category as the last one saved
    // for its kind (no write when it is that already), then stores the row, and for a repetition
    // its template, together or not at all. Answers validate()'s refusal, storing and remembering
    // nothing, or the store's reason when the save failed. A reminder the calendar could not take
    // leaves the transaction saved without it: `reminder`, when given, then says why.
    [[nodiscard]] base::Status save(base::Status* reminder = nullptr) const;
};
