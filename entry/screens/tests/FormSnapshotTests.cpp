#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Localization.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ViewController.h"

#include "entry/screens/forms/EditIncomeExpenseView.h"
#include "entry/screens/forms/IncExpTransactionViewController.h"
#include "entry/screens/tests/EntryFormFixture.h"
#include "interface/AppSettingManager.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RepeatType.h"

namespace {

// Pictures of the add screen (expense and income), and of the editor popup, in a light and a dark
// theme, on the phone and on the tablet, to look at.
class FormSnapshotTest : public entrytest::EntryFormTest {
protected:
    std::shared_ptr<data::Object> savedExpense()
    {
        ExpenseData record;
        record.accounts_ = home;
        record.amount_ = base::Decimal::fromString("1250.75").value();
        record.category_ = "Rent";
        record.date_ = storetest::at(2026, 3, 1, 9);
        record.recurringType_ = RepeatType::Monthly;
        record.isRecurring_ = true;
        record.lastRecurringDate_ = record.date_;
        record.comments_ = "Flat";
        EXPECT_TRUE(IncomeExpDBInterface().saveExpense(record));
        return rows("Expense").back();
    }
};

TEST_F(FormSnapshotTest, AddScreenAndEditorInBothThemesOnPhoneAndTablet)
{
    struct Shot {
        const char* theme;
        const char* device;
        const char* suffix;
    };
    const Shot shots[] = {
        { "Tallibo Light", "iPhone 6", "light" },
        { "Tallibo Dark", "iPhone 6", "dark" },
        { "Tallibo Light", "iPad", "tablet" },
        { "Tallibo Dark", "iPad", "tablet_dark" },
    };
    auto row = savedExpense();
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.suffix);
        useTheme(shot.theme);
        host::Driver device(shot.device, 1);
        for (const char* kind : { "Expense", "Income" }) {
            AppSettingManager::setLastUsedSpendingType(kind);
            auto root = std::make_shared<ui::ViewController>();
            auto window = std::make_shared<ui::Window>();
            ui::setRootViewController(*window, root);
            window->makeKeyAndVisible();
            auto screen = std::make_shared<IncExpTransactionViewController>();
            screen->setRootViewCtrl_(frame);
            root->presentViewController(screen, false);
            ASSERT_TRUE(device.pumpUntilIdle());
            auto& form = screen->visibleForm();
            form.didAmountEntered(base::Decimal::fromString("12.50").value());
            form.didSelectRecurringType(RepeatType::Monthly);
            form.didCommentsEntered("Lunch with the team");
            ASSERT_TRUE(device.pumpUntilIdle());
            std::string file = std::string("add_") + (std::string(kind) == "Expense" ? "expense" : "income") + "_"
                + shot.suffix + ".png";
            ASSERT_TRUE(device.snapshot(file).isOk()) << file;
            window->setHidden(true);
        }
        auto host = std::make_shared<ui::ViewController>();
        auto window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, host);
        window->makeKeyAndVisible();
        ASSERT_TRUE(device.pumpUntilIdle());
        auto popup = EditIncomeExpenseView::createForExpense(window->bounds(), frame, "Expense - Edit", {}, row);
        window->presentOverlay(popup);
        ASSERT_TRUE(device.pumpUntilIdle());
        popup->visibleForm().didCommentsEntered("Flat, March");
        ASSERT_TRUE(device.pumpUntilIdle());
        std::string file = std::string("edit_popup_") + shot.suffix + ".png";
        ASSERT_TRUE(device.snapshot(file).isOk()) << file;
        window->setHidden(true);
        ui::Keyboard::reset();
    }
}

// The add screen while its save waits for another program that holds the store (Done reads
// "Saving…", dimmed), and the alert once the program has held it past the bound, in both themes,
// on the phone and on the tablet.
TEST_F(FormSnapshotTest, AddScreenSavingAndHeldInBothThemesOnPhoneAndTablet)
{
    struct Shot {
        const char* theme;
        const char* device;
        const char* suffix;
    };
    const Shot shots[] = {
        { "Tallibo Light", "iPhone 6", "light" },
        { "Tallibo Dark", "iPhone 6", "dark" },
        { "Tallibo Light", "iPad", "tablet" },
        { "Tallibo Dark", "iPad", "tablet_dark" },
    };
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.suffix);
        useTheme(shot.theme);
        host::Driver device(shot.device, 1);
        AppSettingManager::setLastUsedSpendingType("Expense");
        for (bool heldPastTheBound : { false, true }) {
            entrytest::ShortWriteWait bound(std::chrono::milliseconds(heldPastTheBound ? 100 : 60000));
            auto root = std::make_shared<ui::ViewController>();
            auto window = std::make_shared<ui::Window>();
            ui::setRootViewController(*window, root);
            window->makeKeyAndVisible();
            auto screen = std::make_shared<IncExpTransactionViewController>();
            screen->setRootViewCtrl_(frame);
            root->presentViewController(screen, false);
            ASSERT_TRUE(device.pumpUntilIdle());
            screen->visibleForm().didAmountEntered(base::Decimal::fromString("12.50").value());
            ASSERT_TRUE(device.pumpUntilIdle());
            entrytest::LockHolder holder(context);
            screen->doneButtonTapped();
            ASSERT_TRUE(screen->isSaving());
            if (heldPastTheBound) {
                ASSERT_TRUE(device.pumpUntilIdle()); // the save gives up and says why
            }
            std::string file = std::string(heldPastTheBound ? "add_held_" : "add_saving_") + shot.suffix + ".png";
            ASSERT_TRUE(device.snapshot(file).isOk()) << file;
            holder.release();
            if (heldPastTheBound) {
                ASSERT_TRUE(device.tap(base::L("Ok")).isOk());
            }
            ASSERT_TRUE(device.pumpUntilIdle());
            window->setHidden(true);
        }
    }
}

} // namespace
