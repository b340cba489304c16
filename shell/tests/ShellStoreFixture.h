#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Decimal.h"
#include "platform/data/Context.h"
#include "platform/data/tests/CheckedInsert.h"
#include "platform/services/EventStore.h"
#include "platform/services/FakeEventStore.h"

#include "shell/PurseAppStoreStack.h"
#include "store/StoreContext.h"
#include "store/VlxEventKit.h"

// A test with the app's own store stack in the test's home folder, installed as the store
// context, and an in-memory calendar.
class ShellStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services::EventStore::setShared(
            std::make_shared<services::FakeEventStore>(services::FakeEventStore::Answer::Grant));
        VlxEventKit::resetForTesting();
        context = stack.managedObjectContext();
        ASSERT_TRUE(context) << stack.openError().message();
        StoreContext::set(context);
    }

    void TearDown() override
    {
        StoreContext::set(nullptr);
        VlxEventKit::resetForTesting();
    }

    // The new account or row, unsaved; nullptr, and the test failed with the reason, when the
    // store cannot be written.
    std::shared_ptr<data::Object> makeAccount(const std::string& name, const std::string& currency = "USD")
    {
        auto account = data::testing::insertChecked(*context, "Account");
        if (!account)
            return nullptr;
        account->setValue("name", name);
        account->setValue("accountId", name + "-id");
        account->setValue("currencyCode", currency);
        account->setValue("isDefault", std::int64_t(0));
        return account;
    }

    std::shared_ptr<data::Object> makeRow(const char* entity, const std::shared_ptr<data::Object>& account,
        const char* amount, const std::string& category, base::Date date)
    {
        auto row = data::testing::insertChecked(*context, entity);
        if (!row)
            return nullptr;
        row->setValue("amount", base::Decimal::fromString(amount).value());
        row->setValue("category", category);
        row->setValue("date", date);
        row->setValue("account", account);
        return row;
    }

    PurseAppStoreStack stack;
    std::shared_ptr<data::Context> context;
};
