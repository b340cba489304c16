#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/Status.h"

#include "store/PurseAppModel.h"
#include "store/ReminderOffsets.h"
#include "store/RepeatType.h"
#include "store/StoredReferences.h"

// One income or expense as an entry or edit form has it when the user taps Done: the kind, the
// account, the amount, the category, the date (also the start of a repetition), the repetition
// with its end, the reminder and the comment, and, when it edits a stored row, that row. Every
// form fills one and leaves the rules to it: problem() and validate() say whether it can be saved,
// with the message the form shows, and save() stores it: a new transaction, remembering its
// category as the last one used for its kind, or the edit of the row (TransactionEditControl).
// save() answers an Outcome whose problem the form switches on. Plain values, made per commit;
// any thread (the forms save on a worker, so that a store another program holds keeps no window
// waiting).
//
//     TransactionDraft draft;
//     draft.kind_ = TransactionDraft::Kind::Expense; draft.account_ = account; draft.amount_ = amount; ...
//     auto saved = draft.save();
//     switch (saved.problem) { case Problem::None: ...; case Problem::EndDate: ...; default: show(saved.message()); }
struct TransactionDraft {
    enum class Kind { Expense, Income };
    // Why a draft is not saved, in the order the checks run.
    enum class Problem {
        None,
        Amount, // no amount above 0 (also none, or an unreadable one)
        Category, // a new transaction without a category: empty or blank
        EndDate, // a repetition that ends before its start (RepetitionEnd)
        FarDate, // a new transaction dated more than kFarDays from today, not confirmed by the user
        TransferSide, // an edit of the amount or the date of one side of a transfer alone
        AccountDeleted, // another program deleted the account before the save was written
        CategoryDeleted, // another program deleted the category before the save was written
        NotSaved, // the store could not read, insert or save; nothing of the draft was stored
    };
    // What a new transaction's save records about its category besides the row: the Add form
    // remembers it as the last one saved for its kind and raises its use counter (the frequent
    // categories); the older pushed screens do neither.
    enum class CategoryUse { Recorded, NotRecorded };
    // How far from today, in days either way, a new date is saved only after the user confirms it.
    static constexpr int kFarDays = 365;

    // What save() came to: saved (Problem::None), or why not.
    struct Outcome {
        Problem problem = Problem::None;
        // Ok when saved; for a refusal the words the form shows, of kind Refused; for NotSaved the
        // store's failure, whose message is for the log and whose kind words the alert
        // (FailureText).
        base::Status status;

        bool isOk() const { return problem == Problem::None; }
        explicit operator bool() const { return isOk(); }
        const std::string& message() const { return status.message(); }
        // The words the form shows for a refusal; empty when saved or not saved by the store.
        std::string refusal() const;
    };

    // The texts the forms show for a refusal (an end before the start: RepetitionEnd).
    static std::string amountRefusedMessage();
    static std::string categoryMissingMessage();
    // The question asked before saving a far date; it names the date as the Date row shows it.
    static std::string farDateQuestion(base::Date date);
    // Done would change the amount or the date of one side of a transfer only; `otherAccount`
    // names the account of the other side.
    static std::string transferSideRefusedMessage(const std::string& otherAccount);
    // The save found the account or the category it refers to deleted by another program; each
    // names it as the form showed it.
    static std::string accountDeletedMessage(const std::string& account);
    static std::string categoryDeletedMessage(const std::string& category);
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
    // The account to book into; for an edit, the account to move the row to (nothing: its own).
    std::shared_ptr<AccountRecord> account_;
    std::optional<base::Decimal> amount_; // nothing when not given or unreadable
    std::string category_;
    std::int64_t categoryIconIdx_ = 0; // for the screens; the store does not keep it
    base::Date date_;
    RepeatType recurringType_; // no repetition by default
    std::optional<base::Date> recurringUntil_; // end of the repetition; nothing: forever. Read only while repeating
    std::string notification_ { ReminderOffsets::kNoReminder }; // reminder-offset text, or no reminder
    std::string comments_;
    // The user answered Save to the question about this far date.
    bool farDateConfirmed_ = false;
    CategoryUse categoryUse_ = CategoryUse::Recorded; // read for a new transaction only
    // The stored income or expense this draft edits; nothing for a new transaction.
    std::shared_ptr<data::Object> row_;

    bool isExpense() const { return kind_ == Kind::Expense; }
    bool isRepeating() const { return recurringType_.repeats(); }
    bool isEditing() const { return row_ != nullptr; }

    // The first reason, in the order of Problem, why the draft cannot be saved, as far as it can
    // be told without the store; None when it can. An edit checks the amount and the end only:
    // the category and the date are the row's own.
    Problem problem() const;
    // The words the form shows for problem(); empty when there is none.
    std::string refusal() const;
    // Ok when the draft can be saved; else a refusal (kind Refused) whose message is refusal().
    // The account is not checked here: save() answers the store's reason without one.
    [[nodiscard]] base::Status validate() const;

    // Saves the draft when validate() allows it. A new transaction: stores the row, and for a
    // repetition its template, together or not at all, then remembers its category as the last one
    // saved for its kind (with CategoryUse::Recorded; no write when it is that already). The
    // account and the category must still be in the store when the save is written: when another
    // program deleted one, nothing is stored or remembered and the answer is AccountDeleted or
    // CategoryDeleted, whose words name it. An edit:
    // refuses a new amount or date for one side of a transfer (TransferSide), then applies every
    // change in one save. Answers the refusal, storing and remembering nothing, or NotSaved with
    // the store's reason. A reminder the calendar could not take leaves a new transaction saved
    // without it: `reminder`, when given, then says why.
    [[nodiscard]] Outcome save(base::Status* reminder = nullptr) const;

private:
    // The answer of a save the store refused: AccountDeleted or CategoryDeleted when `missing`
    // names what another program deleted, else NotSaved with the failure.
    static Outcome notSaved(const base::Status& failure, const StoredReferences::Missing& missing);
    Outcome saveNew(base::Status* reminder) const;
    Outcome saveEdit() const;
};
