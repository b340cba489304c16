#include "store/PurseAppModel.h"

#include <cassert>

#include "store/RowStamps.h"

namespace {

using data::AttributeType;

// The two text stamps every inserted row carries.
data::Entity& withStamps(data::Entity& entity)
{
    return entity.attribute("unixTimeStamp", AttributeType::Text).attribute("modifiedTime", AttributeType::Text);
}

void addTransactionEntity(data::Model& model, const char* name, const char* inverse)
{
    withStamps(model.addEntity(name)
                   .attribute("amount", AttributeType::Decimal)
                   .attribute("category", AttributeType::Text)
                   .attribute("date", AttributeType::Date)
                   .attribute("creationDate", AttributeType::Date)
                   .attribute("comments", AttributeType::Text)
                   .attribute("notification", AttributeType::Text))
        .attribute(RowStamps::kIdentityKey, AttributeType::Text)
        // 1 on the row that holds an account's opening balance; the category text alone cannot
        // tell it from a user's own category of the same name.
        .attribute("isOpeningBalance", AttributeType::Integer, data::Optionality::Optional, std::int64_t(0))
        .toOne("account", "Account", inverse)
        .toOne("recurring", "RecurringTransactions", inverse)
        .index({ "account", "date" });
}

void addCategoryEntity(data::Model& model, const char* name)
{
    withStamps(model.addEntity(name)
                   .attribute("name", AttributeType::Text)
                   .attribute("category", AttributeType::Text)
                   .attribute("iconIdx", AttributeType::Integer)
                   .attribute("recordUUID", AttributeType::Text)
                   .attribute("isDelete", AttributeType::Integer));
}

void addFrequentEntity(data::Model& model, const char* name)
{
    model.addEntity(name)
        .attribute("name", AttributeType::Text)
        .attribute("count", AttributeType::Integer)
        .attribute("iconIdx", AttributeType::Integer)
        .attribute("lastAccessedDate", AttributeType::Date);
}

} // namespace

void PurseAppModel::addEntities(data::Model& model)
{
    withStamps(model.addEntity("Account")
                   .attribute("name", AttributeType::Text)
                   .attribute("accountId", AttributeType::Text)
                   .attribute("currencyCode", AttributeType::Text)
                   .attribute("creationDate", AttributeType::Date)
                   .attribute("isDefault", AttributeType::Integer)
                   .attribute("totalIncome", AttributeType::Decimal, data::Optionality::Optional, base::Decimal())
                   .attribute("totalExpense", AttributeType::Decimal, data::Optionality::Optional, base::Decimal()))
        .toMany("income", "Income", "account")
        .toMany("expense", "Expense", "account")
        .toMany("recurring", "RecurringTransactions", "account");

    addTransactionEntity(model, "Income", "income");
    addTransactionEntity(model, "Expense", "expense");
    addCategoryEntity(model, "ExpenseCategory");
    addCategoryEntity(model, "IncomeCategory");
    addFrequentEntity(model, "FrequentExpenseCategoryRecord");
    addFrequentEntity(model, "FrequentIncomeCategoryRecord");

    model.addEntity("AccountOrderRecord")
        .attribute("accountId", AttributeType::Text)
        .attribute("name", AttributeType::Text)
        .attribute("index", AttributeType::Integer)
        .attribute("modifiedDate", AttributeType::Text);

    withStamps(model.addEntity("UserDetails").attribute("GDocUsername", AttributeType::Text));

    withStamps(model.addEntity("RecurringTransactions")
                   .attribute("transactionType", AttributeType::Text)
                   .attribute("amount", AttributeType::Decimal)
                   .attribute("category", AttributeType::Text)
                   .attribute("startDate", AttributeType::Date)
                   .attribute("recurringType", AttributeType::Text)
                   .attribute("endDate", AttributeType::Date)
                   .attribute("comments", AttributeType::Text)
                   .attribute("expired", AttributeType::Integer)
                   .attribute("lastReccurDate", AttributeType::Date)
                   .attribute("notification", AttributeType::Text))
        .attribute(RowStamps::kIdentityKey, AttributeType::Text)
        .toOne("account", "Account", "recurring")
        .toMany("income", "Income", "recurring")
        .toMany("expense", "Expense", "recurring");

    // A transfer template points at its two accounts; the accounts keep no list of them.
    withStamps(model.addEntity("RecurringAccountTransfer")
                   .attribute("amount", AttributeType::Decimal)
                   .attribute("comments", AttributeType::Text)
                   .attribute("recurringType", AttributeType::Text)
                   .attribute("startDate", AttributeType::Date)
                   .attribute("endDate", AttributeType::Date)
                   .attribute("expired", AttributeType::Integer)
                   .attribute("lastRecurringDate", AttributeType::Date)
                   .attribute("notification", AttributeType::Text))
        .attribute(RowStamps::kIdentityKey, AttributeType::Text)
        .toOne("fromAccount", "Account")
        .toOne("toAccount", "Account");

    // One row: the day the accounts' cached totals count up to (rows dated before it), saved with
    // the totals, so that a start after a clean close carries them from there instead of summing
    // every row again.
    model.addEntity("BalanceDay").attribute("countsRowsBefore", AttributeType::Date);

    // A claim exists only inside the write transaction of a recurring save and is never
    // committed: inserting it takes the store's write lock, and its relationship to the template
    // reads the template's stored values back under that lock.
    model.addEntity("RecurringClaim")
        .toOne("recurring", "RecurringTransactions")
        .toOne("transfer", "RecurringAccountTransfer");

    model.setMaxTextBytes(kMaxTextBytes);
}

std::shared_ptr<const data::Model> PurseAppModel::model()
{
    static const std::shared_ptr<const data::Model> shared = [] {
        auto model = std::make_shared<data::Model>(kVersion);
        addEntities(*model);
        auto status = model->finish();
        assert(status.isOk() && "the PurseApp model is declared wrongly");
        (void)status;
        return model;
    }();
    return shared;
}
