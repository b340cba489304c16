#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/data/Context.h"
#include "platform/data/tests/CheckedInsert.h"

namespace data::testing {

// Accounts with their expenses, and transfers between two accounts (to-ones without inverse).
// `maxTextBytes`: the model's bound of a text (0: none).
inline std::shared_ptr<Model> makeTestModel(int version = 1, std::size_t maxTextBytes = 0)
{
    auto model = std::make_shared<Model>(version);
    model->setMaxTextBytes(maxTextBytes);
    model->addEntity("Account")
        .attribute("name", AttributeType::Text)
        .attribute("accountId", AttributeType::Text)
        .attribute("isDefault", AttributeType::Integer, Optionality::Optional, 0)
        .attribute("totalExpense", AttributeType::Decimal)
        .attribute("creationDate", AttributeType::Date)
        .toMany("expense", "Expense", "account");
    model->addEntity("Expense")
        .attribute("amount", AttributeType::Decimal)
        .attribute("category", AttributeType::Text)
        .attribute("date", AttributeType::Date, Optionality::Required)
        .attribute("comments", AttributeType::Text)
        .toOne("account", "Account", "expense");
    model->addEntity("Transfer")
        .attribute("amount", AttributeType::Decimal)
        .attribute("startDate", AttributeType::Date)
        .toOne("fromAccount", "Account")
        .toOne("toAccount", "Account");
    EXPECT_TRUE(model->finish().isOk());
    return model;
}

inline base::Decimal dec(const char* text)
{
    return base::Decimal::fromString(text).value();
}
inline base::Date day(int n)
{
    return base::Date(base::testing::kTestEpoch + n * 86400.0);
}

// A fresh store in the test's home folder and its context.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    void open()
    {
        context.reset();
        store.reset();
        base::Status error;
        store = Store::open(path(), model, error);
        ASSERT_TRUE(store) << error.message();
        store->setFoldsCommitsForTesting(foldsCommits);
        context = Context::make(store);
    }

    std::filesystem::path path() const { return base::testing::testHome() / "Test.sqlite"; }

    // store->close() and store->checkpoint() under the context's lock, as their callers must call
    // them: the context's thread follows the store's files meanwhile.
    base::Status closeStore()
    {
        return underContextLock([this] { return store->close(); });
    }
    base::Status checkpointStore()
    {
        return underContextLock([this] { return store->checkpoint(); });
    }
    base::Status underContextLock(const std::function<base::Status()>& work)
    {
        if (!context)
            return work();
        base::Status status;
        context->performAndWait([&] { status = work(); });
        return status;
    }

    // The new object, unsaved; nullptr, and the test failed with the reason, when the store
    // cannot be written.
    ObjectPtr addAccount(const std::string& name)
    {
        auto account = insertChecked(*context, "Account");
        if (!account)
            return nullptr;
        account->setValue("name", name);
        account->setValue("accountId", name + "-ID");
        return account;
    }

    ObjectPtr addExpense(const ObjectPtr& account, const char* amount, const std::string& category, base::Date date)
    {
        auto expense = insertChecked(*context, "Expense");
        if (!expense)
            return nullptr;
        expense->setValue("amount", dec(amount));
        expense->setValue("category", category);
        expense->setValue("date", date);
        expense->setValue("account", account);
        return expense;
    }

    std::vector<ObjectPtr> fetch(const FetchRequest& request)
    {
        base::Status error;
        auto rows = context->executeFetchEx(request, error);
        EXPECT_TRUE(error.isOk()) << error.message();
        return rows;
    }

    // "Food 12.5; Rent 800": the rows' category (or name) and amount, in order.
    static std::string render(const std::vector<ObjectPtr>& rows)
    {
        std::string text;
        for (const auto& row : rows) {
            if (!text.empty())
                text += "; ";
            if (row->entityName() == "Account")
                text += row->text("name");
            else
                text += row->text("category") + " " + row->decimal("amount").toString();
        }
        return text;
    }

    // Off for tests of what a process killed between a commit and its fold leaves in the log.
    bool foldsCommits = true;
    std::shared_ptr<Model> model = makeTestModel();
    std::shared_ptr<Store> store;
    std::shared_ptr<Context> context;
};

} // namespace data::testing
