#include "entry/TransactionDraft.h"

#include <algorithm>
#include <string_view>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Defaults.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"

#include "recurring/TransactionEditControl.h"
#include "store/ExpenseData.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RepetitionEnd.h"
#include "store/TransferLegs.h"
#include "store/VXDateTimeUtils.h"

namespace {

constexpr std::string_view kLastSelectedIncomeCategoryName = "kLastSelectedIncomeCategoryName";
constexpr std::string_view kLastSelectedExpenseCategoryName = "kLastSelectedExpenseCategoryName";

std::string_view lastCategoryKey(TransactionDraft::Kind kind)
{
    return kind == TransactionDraft::Kind::Expense ? kLastSelectedExpenseCategoryName : kLastSelectedIncomeCategoryName;
}

} // namespace

std::string TransactionDraft::amountRefusedMessage()
{
    return base::L("Please enter an amount greater than 0.");
}

std::string TransactionDraft::categoryMissingMessage()
{
    return base::L("Please choose a category. If the list is empty, tap Category and add one with \"New Category\".");
}

std::string TransactionDraft::farDateQuestion(base::Date date)
{
    return base::L("This transaction is dated %@, far from today. Save it with this date?",
        { VXDateTimeUtils().stringFromDate(date) });
}

std::string TransactionDraft::transferSideRefusedMessage(const std::string& otherAccount)
{
    return base::L("This transaction is one side of a transfer with") + " " + otherAccount + ". "
        + base::L("To change its amount or date, delete the transfer and make it again.");
}

std::string TransactionDraft::accountDeletedMessage(const std::string& account)
{
    return base::L(
        "The account \"%@\" was deleted by another program. Choose another account for this transaction.", { account });
}

std::string TransactionDraft::categoryDeletedMessage(const std::string& category)
{
    return base::L("The category \"%@\" was deleted by another program. Choose another category for this transaction.",
        { category });
}

bool TransactionDraft::hasCategory(const std::string& category)
{
    return category.find_first_not_of(" \t\n") != std::string::npos;
}

bool TransactionDraft::isFarFromToday(base::Date date)
{
    const auto today = base::Clock::now();
    const int days = base::Calendar::current().daysBetween(std::min(date, today), std::max(date, today));
    return days > kFarDays;
}

std::optional<std::string> TransactionDraft::lastSavedCategory(Kind kind)
{
    auto text = base::Defaults::standard().stringForKey(lastCategoryKey(kind));
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

void TransactionDraft::setLastSavedCategory(Kind kind, const std::string& category)
{
    auto& defaults = base::Defaults::standard();
    const auto key = lastCategoryKey(kind);
    defaults.setObject(base::Value(category), key);
    if (!defaults.synchronize())
        base::log("TransactionDraft: the preference " + std::string(key) + " could not be written yet");
}

TransactionDraft::Problem TransactionDraft::problem() const
{
    if (!amount_ || !(*amount_ > base::Decimal()))
        return Problem::Amount;
    if (!isEditing() && !hasCategory(category_))
        return Problem::Category;
    if (isRepeating() && RepetitionEnd::isBeforeStart(date_, recurringUntil_))
        return Problem::EndDate;
    if (!isEditing() && !farDateConfirmed_ && isFarFromToday(date_))
        return Problem::FarDate;
    return Problem::None;
}

std::string TransactionDraft::Outcome::refusal() const
{
    if (problem == Problem::None || problem == Problem::NotSaved)
        return {};
    return status.message();
}

std::string TransactionDraft::refusal() const
{
    switch (problem()) {
    case Problem::None:
        return {};
    case Problem::Amount:
        return amountRefusedMessage();
    case Problem::Category:
        return categoryMissingMessage();
    case Problem::EndDate:
        return RepetitionEnd::beforeStartMessage();
    case Problem::FarDate:
        return farDateQuestion(date_);
    case Problem::TransferSide:
    case Problem::AccountDeleted:
    case Problem::CategoryDeleted:
    case Problem::NotSaved:
        break; // found by save() alone
    }
    return {};
}

base::Status TransactionDraft::validate() const
{
    if (auto words = refusal(); !words.empty())
        return base::Status::refused(std::move(words));
    return base::Status::ok();
}

TransactionDraft::Outcome TransactionDraft::save(base::Status* reminder) const
{
    if (auto refused = problem(); refused != Problem::None)
        return { refused, validate() };
    return isEditing() ? saveEdit() : saveNew(reminder);
}

TransactionDraft::Outcome TransactionDraft::notSaved(
    const base::Status& failure, const StoredReferences::Missing& missing)
{
    if (failure.kind() != base::Status::Kind::NotFound || missing.name.empty())
        return { Problem::NotSaved, failure };
    base::log(failure.message());
    if (missing.what == StoredReferences::Missing::What::Account)
        return { Problem::AccountDeleted, base::Status::refused(accountDeletedMessage(missing.name)) };
    return { Problem::CategoryDeleted, base::Status::refused(categoryDeletedMessage(missing.name)) };
}

TransactionDraft::Outcome TransactionDraft::saveNew(base::Status* reminder) const
{
    const bool recordsCategory = categoryUse_ == CategoryUse::Recorded;
    TransactionData record;
    record.accounts_ = account_;
    record.amount_ = amount_;
    record.category_ = category_;
    record.categoryIconIdx_ = categoryIconIdx_;
    record.date_ = date_;
    record.recurringType_ = recurringType_;
    record.isRecurring_ = isRepeating();
    if (isRepeating())
        record.recurringUntil_ = recurringUntil_;
    record.lastRecurringDate_ = date_;
    record.notification_ = notification_;
    record.comments_ = comments_;
    record.expired_ = false;
    record.raisesCategoryCount_ = recordsCategory;

    base::Status saved;
    StoredReferences::Missing missing;
    IncomeExpDBInterface facade;
    if (isExpense()) {
        ExpenseData expense;
        static_cast<TransactionData&>(expense) = record;
        expense.transactionType_ = "Expense";
        saved = facade.saveExpense(expense, reminder, &missing);
        base::trace(std::string("Save Expense: ") + (saved ? "True" : "False"));
    } else {
        IncomeData income;
        static_cast<TransactionData&>(income) = record;
        income.transactionType_ = "Income";
        saved = facade.saveIncome(income, reminder, &missing);
        base::trace(std::string("Save Income: ") + (saved ? "True" : "False"));
    }
    if (!saved)
        return notSaved(saved, missing);
    // A preference write waits for the disk; the same category again needs none.
    if (recordsCategory && lastSavedCategory(kind_) != category_)
        setLastSavedCategory(kind_, category_);
    return {};
}

TransactionDraft::Outcome TransactionDraft::saveEdit() const
{
    // Both sides of a transfer carry its amount and its time: changing one side alone would make
    // money appear or vanish. The user is told which account holds the other side.
    if (auto blocked = TransferLegs::twinBlockingEdit(row_, *amount_, date_)) {
        if (!blocked.readError.isOk())
            return { Problem::NotSaved, blocked.readError };
        auto other = blocked.twin->object("account");
        return { Problem::TransferSide,
            base::Status::refused(transferSideRefusedMessage(other ? other->text("name") : std::string())) };
    }
    TransactionEdit edit;
    edit.account = account_;
    edit.amount = *amount_;
    edit.category = category_;
    edit.date = date_;
    edit.comments = comments_;
    edit.recurringType = recurringType_;
    if (isRepeating())
        edit.endDate = recurringUntil_;
    edit.notification = notification_;
    StoredReferences::Missing missing;
    auto status = TransactionEditControl().applyEdit(row_, edit, &missing);
    base::trace(std::string("Save: ") + (status.isOk() ? "True" : "False"));
    if (!status.isOk())
        return notSaved(status, missing);
    return {};
}
