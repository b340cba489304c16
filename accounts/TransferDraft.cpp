#include "accounts/TransferDraft.h"

#include "platform/base/Localization.h"

#include "store/IncomeExpDBInterface.h"
#include "store/RepetitionEnd.h"
#include "store/StoreContext.h"
#include "store/StoredReferences.h"

// What check() found: nothing wrong (an empty message), or the refusal with its message.
struct TransferDraft::Check {
    enum class Kind { Ok, MissingInput, Refused };
    Kind kind = Kind::Ok;
    std::string message;
};

namespace {

bool isAboveZero(const std::optional<base::Decimal>& amount)
{
    return amount && !amount->isZero() && !amount->isNegative();
}

} // namespace

std::optional<base::Decimal> TransferDraft::amountOfTyped(std::string text)
{
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text.empty())
        return std::nullopt;
    return base::Decimal::fromString(text);
}

bool TransferDraft::isCrossCurrency() const
{
    return IncomeExpDBInterface::isCrossCurrencyTransfer(fromAccount_, toAccount_);
}

TransferDraft::Check TransferDraft::check() const
{
    using Kind = Check::Kind;
    if (!fromAccount_ || !toAccount_)
        return { Kind::MissingInput, base::L("Please select the accounts to transfer between.") };
    // An account deleted since it was picked is no account to book into. Once the store has folded
    // another program's delete in, the account is known as deleted; it is named as the sheet
    // showed it, as it is when the save itself finds it gone.
    for (const auto* account : { &fromAccount_, &toAccount_ }) {
        if ((*account)->isDeleted())
            return { Kind::Refused, accountDeletedMessage((*account)->text("name")) };
    }
    if (fromAccount_ == toAccount_)
        return { Kind::Refused, base::L("Please select two different accounts") };
    if (!isAboveZero(amount_))
        return { Kind::MissingInput, base::L("Please enter the amount to transfer.") };
    const bool crossCurrency = isCrossCurrency();
    if (crossCurrency && !isAboveZero(receivedAmount_))
        return { Kind::MissingInput,
            base::L("Please enter the amount received, in the currency of the account it goes to.") };
    if (crossCurrency && isRepeating())
        return { Kind::Refused, base::L("A repeating transfer needs two accounts of the same currency.") };
    if (isRepeating() && RepetitionEnd::isBeforeStart(date_, recurringUntil_))
        return { Kind::Refused, RepetitionEnd::beforeStartMessage() };
    if (!IncomeExpDBInterface().canAccountTransfer(fromAccount_, *amount_)) {
        // A source another program deleted (with its rows) has nothing left to give: it is named
        // as gone, not as short of money.
        StoredReferences::Missing missing;
        auto context = StoreContext::get();
        if (context
            && StoredReferences::checkAccount(*context, fromAccount_, &missing).kind() == base::Status::Kind::NotFound)
            return { Kind::Refused, accountDeletedMessage(missing.name) };
        return { Kind::Refused, base::L("Negative Balance is not allowed during transfer") };
    }
    return {};
}

base::Status TransferDraft::validate() const
{
    auto checked = check();
    if (checked.kind == Check::Kind::Ok)
        return base::Status::ok();
    return base::Status::refused(std::move(checked.message));
}

std::string TransferDraft::refusal() const
{
    auto checked = check();
    return checked.kind == Check::Kind::Ok ? std::string() : std::move(checked.message);
}

bool TransferDraft::isMissingInput() const
{
    return check().kind == Check::Kind::MissingInput;
}

std::string TransferDraft::accountDeletedMessage(const std::string& account)
{
    return base::L(
        "The account \"%@\" was deleted by another program. Choose another account for this transfer.", { account });
}

base::Status TransferDraft::save(std::string* words) const
{
    if (words)
        words->clear();
    if (auto checked = validate(); !checked)
        return checked;
    const bool repeating = isRepeating();
    StoredReferences::Missing missing;
    auto booked = IncomeExpDBInterface().bookAccountTransfer(fromAccount_, toAccount_, *amount_,
        isCrossCurrency() ? *receivedAmount_ : *amount_, kTransferCategory, date_, recurringType_,
        repeating ? recurringUntil_ : std::nullopt, notification_, comments_, &missing);
    if (!booked && words && booked.kind() == base::Status::Kind::NotFound
        && missing.what == StoredReferences::Missing::What::Account && !missing.name.empty())
        *words = accountDeletedMessage(missing.name);
    return booked;
}

TransferDraft::Booking TransferDraft::book() const
{
    Booking booking;
    booking.status = save(&booking.words);
    return booking;
}
