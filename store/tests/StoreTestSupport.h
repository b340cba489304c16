#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Decimal.h"
#include "platform/base/Defaults.h"
#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/data/Context.h"
#include "platform/data/Store.h"
#include "platform/data/tests/CheckedInsert.h"
#include "platform/services/FakeEventStore.h"
#include "platform/services/tests/ServicesTestReset.h"

#include "store/PurseAppModel.h"
#include "store/StoreContext.h"
#include "store/VXDateTimeUtils.h"
#include "store/VlxEventKit.h"

namespace storetest {

inline base::Decimal dec(const char* text)
{
    return base::Decimal::fromString(text).value();
}

// A local date-time in the process time zone.
inline base::Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return VXDateTimeUtils().dateWithYear(year, month, day, hour, minute, second);
}

// What a test may leave behind in the store's shared objects (the app context, the calendar
// access) and in the services below. Every program that uses the store calls
// it before each test, so tests pass in any order and any grouping.
inline void resetStoreState()
{
    servicestest::resetServicesState();
    StoreContext::set(nullptr);
    VlxEventKit::resetForTesting();
}

// The PurseApp model plus one test entity, "Poison", whose required attribute makes every save
// fail while an unfinished Poison row is pending.
inline std::shared_ptr<const data::Model> modelWithPoison()
{
    static const std::shared_ptr<const data::Model> shared = [] {
        auto model = std::make_shared<data::Model>(PurseAppModel::kVersion);
        PurseAppModel::addEntities(*model);
        model->addEntity("Poison").attribute("mustBeSet", data::AttributeType::Text, data::Optionality::Required);
        EXPECT_TRUE(model->finish().isOk());
        return model;
    }();
    return shared;
}

// A fresh store in the test's home folder, installed as the app context, with an in-memory
// calendar that grants access.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        calendar = std::make_shared<services::FakeEventStore>(services::FakeEventStore::Answer::Grant);
        services::EventStore::setShared(calendar);
        VlxEventKit::resetForTesting();
        base::Status error;
        auto path = base::Paths::documents() / "PurseApp.sqlite";
        std::filesystem::create_directories(path.parent_path());
        auto store = data::Store::open(path, modelWithPoison(), error);
        ASSERT_TRUE(store) << error.message();
        context = data::Context::make(store);
        StoreContext::set(context);
    }

    void TearDown() override
    {
        StoreContext::set(nullptr);
        VlxEventKit::resetForTesting();
    }

    // Leaves a row pending that no save accepts, so the next save fails.
    void poisonNextSave() { context->insertNewObject("Poison"); }

    // The new account, saved; nullptr, and the test failed with the reason, when the store cannot
    // be written.
    std::shared_ptr<data::Object> makeAccount(const std::string& name, std::int64_t isDefault = 0)
    {
        auto account = data::testing::insertChecked(*context, "Account");
        if (!account)
            return nullptr;
        account->setValue("name", name);
        account->setValue("accountId", name + "-id");
        account->setValue("currencyCode", "USD");
        account->setValue("isDefault", isDefault);
        EXPECT_TRUE(context->save().isOk());
        return account;
    }

    // A category of the entity ("ExpenseCategory" or "IncomeCategory") with that name, saved. A new
    // transaction refers to its category by name and is refused when there is none of that name.
    void makeCategory(const char* entity, const std::string& name)
    {
        auto category = data::testing::insertChecked(*context, entity);
        if (!category)
            return;
        category->setValue("name", name);
        category->setValue("category", "Others");
        category->setValue("iconIdx", std::int64_t(0));
        category->setValue("isDelete", std::int64_t(0));
        EXPECT_TRUE(context->save().isOk());
    }

    std::size_t countOf(const char* entity)
    {
        data::FetchRequest request { entity };
        base::Status error;
        auto count = context->countForFetchRequest(request, error);
        EXPECT_TRUE(error.isOk()) << error.message();
        return static_cast<std::size_t>(count.value_or(0));
    }

    std::shared_ptr<services::FakeEventStore> calendar;
    std::shared_ptr<data::Context> context;
};

} // namespace storetest
