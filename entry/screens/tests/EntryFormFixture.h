#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/data/Context.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/Store.h"
#include "platform/data/tests/CheckedInsert.h"

#include "PopupTestSupport.h"
#include "entry/screens/popups/EntryPickers.h"
#include "interface/tests/ScreenTestFixture.h"
#include "store/tests/RepeatTypeText.h"
#include "store/tests/StoreTestSupport.h"

namespace entrytest {

// Stands in for the pickers of the folders above: each opener records that it was asked and,
// when the test has set an answer, answers at once as a user's choice would.
class FakePickers : public EntryPickerOpener {
public:
    void openAccountPopup(
        ui::View&, const ui::Rect&, const std::shared_ptr<AccountRecord>& account, AccountAnswer answer) override
    {
        asked.push_back("account:" + (account ? account->text("name") : std::string("none")));
        if (nextAccount)
            answer(nextAccount);
    }
    void openRepeatTypePopup(
        ui::View&, const ui::Rect&, RepeatType recurringType, base::Date, RepeatTypeAnswer answer) override
    {
        asked.push_back("repeat:" + std::string(recurringType.text()));
        if (nextRepeatType)
            answer(*nextRepeatType);
    }
    void openCategoryPopup(ui::View&, const std::string& category, bool isExpense, CategoryAnswer answer) override
    {
        asked.push_back(std::string(isExpense ? "expense" : "income") + " category:" + category);
        if (nextCategory)
            answer(*nextCategory, nextIconIdx);
    }

    std::vector<std::string> asked;
    std::shared_ptr<AccountRecord> nextAccount;
    std::optional<RepeatType> nextRepeatType;
    std::optional<std::string> nextCategory;
    std::int64_t nextIconIdx = 0;
};

// Another program that holds the store's write lock, as a program stuck in a transaction does:
// a connection of its own on the store's file, with a change it does not save.
class LockHolder {
public:
    explicit LockHolder(const std::shared_ptr<data::Context>& context)
    {
        base::Status error;
        store_ = data::Store::open(context->store()->path(), context->store()->model(), error);
        EXPECT_TRUE(store_) << error.message();
        if (!store_)
            return;
        other_ = data::Context::make(store_);
        EXPECT_TRUE(other_->insertNewObject("Account", error)) << error.message();
    }
    ~LockHolder() { release(); }
    void release()
    {
        if (other_)
            other_->rollback();
    }

private:
    std::shared_ptr<data::Store> store_;
    std::shared_ptr<data::Context> other_;
};

// Sets the store's write-wait bound for one test, and back after it.
class ShortWriteWait {
public:
    explicit ShortWriteWait(std::chrono::milliseconds bound)
        : was_(data::Store::writeWaitBound())
    {
        data::Store::setWriteWaitBound(bound);
    }
    ~ShortWriteWait() { data::Store::setWriteWaitBound(was_); }

private:
    const std::chrono::milliseconds was_;
};

// A store with the default account "Home" (USD) and a few categories, the frame, and the fake
// pickers installed; the clock at 14 March 2026, 10:00.
class EntryFormTest : public interfacetest::ScreenTest {
protected:
    explicit EntryFormTest(const char* device = "iPhone 6")
        : ScreenTest(device)
    {
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeHome(storetest::at(2026, 3, 14, 10)));
        for (const char* name : { "Food", "Rent", "Travel" })
            addCategory("ExpenseCategory", name);
        for (const char* name : { "Salary", "Bonus" })
            addCategory("IncomeCategory", name);
        ASSERT_TRUE(context->save().isOk());
        settleFrame();
        pickers = std::make_shared<FakePickers>();
        EntryPickers::setInstance(pickers);
    }

    void TearDown() override
    {
        EntryPickers::setInstance(nullptr);
        ScreenTest::TearDown();
    }

    void addCategory(const char* entity, const char* name)
    {
        auto row = data::testing::insertChecked(*context, entity);
        if (!row)
            return;
        row->setValue("name", std::string(name));
        row->setValue("category", std::string("Others"));
        row->setValue("iconIdx", std::int64_t(1));
        row->setValue("isDelete", std::int64_t(0));
    }

    // Types the amount on the decimal keypad of the open amount popup and presses its Done.
    void typeAmountOnKeypad(const std::string& digits)
    {
        for (char digit : digits) {
            std::string key
                = digit == '.' ? std::string("VXDeciBoardView.point") : std::string("VXDeciBoardView.") + digit;
            ASSERT_TRUE(driver.tapId(key).isOk()) << key;
        }
        ASSERT_TRUE(driver.tapId("PopupDone").isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    std::vector<std::shared_ptr<data::Object>> rows(const char* entity)
    {
        data::FetchRequest request { entity };
        base::Status error;
        return context->executeFetchEx(request, error);
    }

    std::shared_ptr<FakePickers> pickers;
};

} // namespace entrytest
