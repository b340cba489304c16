#pragma once

#include <memory>

#include "platform/base/Date.h"
#include "platform/base/Decimal.h"
#include "platform/base/Status.h"

#include "store/PurseAppModel.h"

// The two rows one transfer between the user's own accounts books, kept as they are stored: the
// debit leg (an expense of the source account) and the credit leg (an income of the target
// account), both under the category "Account Transfer", both at the transfer's time. A leg's twin
// is the other account's row of the opposite kind with that category, that time and that amount
// (between accounts of different currencies the two amounts differ, and any amount matches).
// Nothing ties the two rows together but these values, so this class is the one place that
// pairs them: the screens ask it, and deleting or editing a transfer goes through it, so that
// money never leaves one account without arriving in the other.
//
// Made per use; holds nothing. Any thread: every read runs under the row's context's lock.
class TransferLegs {
public:
    static constexpr const char* kTransferCategory = "Account Transfer";

    // The other side of the transfer `row` is a leg of; nothing when the row is no leg, is gone, or
    // its other side is gone. Of several rows that match (two equal transfers booked at one
    // time), the first in the store's order.
    static std::shared_ptr<data::Object> twinOf(const std::shared_ptr<data::Object>& row);

    // The account of the row's other side, as twinOf finds it.
    static std::shared_ptr<AccountRecord> twinAccountOf(const std::shared_ptr<data::Object>& row);

    // Deletes the row and, when it is a leg, its other side, each with its reminder and its share
    // of its account's cached totals, in one save; the accounts' recent queues are rebuilt
    // afterwards. A row already deleted is left alone. On failure nothing is deleted.
    [[nodiscard]] static base::Status deleteWithTwin(const std::shared_ptr<data::Object>& row);

    // What stands in the way of an edit of a row; true when something does.
    struct EditBlock {
        // The other side when the edit would change one side of a transfer only.
        std::shared_ptr<data::Object> twin;
        // Not ok when the edit would change the amount or time of a leg whose other side could
        // not be read: whether the edit would part the two sides is unknown, so it must not go ahead.
        base::Status readError;

        explicit operator bool() const { return twin != nullptr || !readError.isOk(); }
    };

    // What blocks an edit giving the row `amount` and `date`: its other side when the edit would
    // change one side of a transfer only (its amount or its time), a failed read of that other
    // side, or nothing when the edit may go ahead. An edit that keeps the amount and the time
    // needs no read.
    [[nodiscard]] static EditBlock twinBlockingEdit(
        const std::shared_ptr<data::Object>& row, const base::Decimal& amount, base::Date date);
};
