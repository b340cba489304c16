#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/Status.h"

#include "store/PurseAppModel.h"
#include "store/ReminderOffsets.h"
#include "store/RepeatType.h"

// One account transfer as a transfer screen has it when the user commits: the two accounts, the
// amount sent and, between accounts of two currencies, the amount received in the target's
// currency, the date, the repetition with its end, the reminder and the comment. Both transfer
// screens (the full-screen form and the popup) fill one and leave every rule to it: validate()
// says whether it can be booked, with the message the screens show, and save() books it through
// the store as one unit. Plain values, made per commit; any thread (the store's context guards
// itself): the screens check it on the window's thread and book it on a worker (book()).
//
//     TransferDraft draft;
//     draft.fromAccount_ = from; draft.toAccount_ = to; draft.amount_ = amount; ...
//     if (auto refusal = draft.refusal(); !refusal.empty()) { show(refusal); return; }
//     if (auto saved = draft.save(); !saved) { showFailure(saved); return; }
struct TransferDraft {
    static constexpr const char* kTransferCategory = "Account Transfer";

    // "12." and "12.5" as an amount screen hands them over; nothing for an empty or unreadable text.
    static std::optional<base::Decimal> amountOfTyped(std::string text);

    std::shared_ptr<AccountRecord> fromAccount_;
    std::shared_ptr<AccountRecord> toAccount_;
    std::optional<base::Decimal> amount_; // nothing when not given or unreadable
    // In the target account's currency; read only between accounts of two currencies.
    std::optional<base::Decimal> receivedAmount_;
    base::Date date_; // also the start of a repetition
    RepeatType recurringType_; // no repetition by default
    std::optional<base::Date> recurringUntil_; // end of the repetition; nothing: forever. Read only while repeating
    std::string notification_ { ReminderOffsets::kNoReminder }; // reminder-offset text, or no reminder
    std::string comments_;

    bool isRepeating() const { return recurringType_.repeats(); }
    // Do the two accounts keep their money in different currencies? False while one is missing.
    bool isCrossCurrency() const;

    // Ok when the transfer can be booked; else an error whose message is the one the screens
    // show, checked in this order: an account missing, an account deleted (named, as
    // accountDeletedMessage does), the same account twice, no
    // amount above 0, between two currencies no amount received above 0 or a repetition, an end
    // of the repetition before its start (RepetitionEnd), and a balance the source account cannot
    // give (or, when another program deleted the source account, accountDeletedMessage).
    [[nodiscard]] base::Status validate() const;
    // The words validate() refuses with; empty when the transfer can be booked.
    std::string refusal() const;
    // Does validate() refuse because input is missing (an account, the amount or the amount
    // received), which a screen may offer to discard, rather than because the input contradicts?
    bool isMissingInput() const;

    // Books the transfer when validate() allows it: for a repetition its template, and the expense
    // in the source and the income in the target, in the category "Account Transfer", saved
    // together or not at all. Answers validate()'s refusal, or the store's reason when the save
    // failed; nothing is booked then. Both accounts must still be in the store when the save is
    // written: when another program deleted one, the answer is NotFound and `words`, when given,
    // is the message the screens show, naming it (accountDeletedMessage); else `words` is left
    // empty.
    [[nodiscard]] base::Status save(std::string* words = nullptr) const;

    // What a booking came to: the store's answer (ok when booked), and the words save() gives
    // for an account another program deleted (empty otherwise).
    struct Booking {
        base::Status status;
        std::string words;
    };
    // save() with its words, for a screen that books on a worker (ui::BackgroundSave).
    Booking book() const;

    // The words for a transfer whose account another program deleted; names it as the sheet
    // showed it.
    static std::string accountDeletedMessage(const std::string& account);

private:
    struct Check;
    Check check() const;
};
