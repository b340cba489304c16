#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/AmountFormatter.h"
#include "entry/EntryPickers.h"
#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "platform/base/Clock.h"
#include "platform/host/Driver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "store/AccountManager.h"
#include "store/tests/StoreTestSupport.h"

namespace entrytest {

inline std::string joinedAsked(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& part : parts)
        out += (out.empty() ? "" : ";") + part;
    return out;
}

// The app frame as the entry screens see it: the store's default account and its formatter.
class TestFrame : public AppFrame {
public:
    std::shared_ptr<AccountRecord> defaultAccount() const override { return default_; }
    std::shared_ptr<base::NumberFormatter> amountFormatter() const override { return formatter_; }
    void processDefaultAccount() override
    {
        default_ = AccountManager().getDefaultAccount();
        formatter_ = default_ ? AmountFormatter().getNumberFormatter(default_) : nullptr;
    }
    void addTransaction() override { }
    void openExpense() override { }
    void openIncome() override { }
    void openHistorySearch() override { }
    void openReports() override { }

private:
    std::shared_ptr<AccountRecord> default_;
    std::shared_ptr<base::NumberFormatter> formatter_;
};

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
        ui::View&, const ui::Rect&, const std::string& recurringType, base::Date, TextAnswer answer) override
    {
        asked.push_back("repeat:" + recurringType);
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
    std::optional<std::string> nextRepeatType;
    std::optional<std::string> nextCategory;
    std::int64_t nextIconIdx = 0;
};

// A store with the default account "Home" (USD) and a few categories, the frame, and the fake
// pickers installed; the clock at 14 March 2026, 10:00.
class EntryFormTest : public storetest::StoreTest {
protected:
    explicit EntryFormTest(const char* device = "iPhone 6")
        : driver(device, 1)
    {
    }

    void SetUp() override
    {
        storetest::StoreTest::SetUp();
        base::Clock::set(storetest::at(2026, 3, 14, 10));
        CustomThemes::setCustomThemes();
        home = AccountManager().addAccountWithName("Home", base::Clock::now(), "USD", 1);
        ASSERT_TRUE(home);
        for (const char* name : { "Food", "Rent", "Travel" })
            addCategory("ExpenseCategory", name);
        for (const char* name : { "Salary", "Bonus" })
            addCategory("IncomeCategory", name);
        ASSERT_TRUE(context->save().isOk());
        frame = std::make_shared<TestFrame>();
        frame->processDefaultAccount();
        pickers = std::make_shared<FakePickers>();
        EntryPickers::set(pickers);
    }

    void TearDown() override
    {
        EntryPickers::set(nullptr);
        storetest::StoreTest::TearDown();
    }

    void addCategory(const char* entity, const char* name)
    {
        auto row = context->insertNewObject(entity);
        row->setValue("name", std::string(name));
        row->setValue("category", std::string("Others"));
        row->setValue("iconIdx", std::int64_t(1));
        row->setValue("isDelete", std::int64_t(0));
    }

    void useTheme(const char* name)
    {
        AppThemeConfig::instance().setTheme(name);
        CustomThemes::setCustomThemes();
    }

    // Shows the controller as the window's root, as a presented screen fills it.
    void show(const std::shared_ptr<ui::ViewController>& controller)
    {
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, controller);
        window->makeKeyAndVisible();
        ASSERT_TRUE(driver.pumpUntilIdle());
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

    host::Driver driver;
    std::shared_ptr<AccountRecord> home;
    std::shared_ptr<TestFrame> frame;
    std::shared_ptr<FakePickers> pickers;
    std::shared_ptr<ui::Window> window;
};

} // namespace entrytest
