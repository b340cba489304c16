#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include "RecurringScreenFixture.h"
#include "recurring/AccountTransferControl.h"
#include "recurring/screens/RecurringAccTransferEditViewCtrl.h"
#include "recurring/screens/RecurringAccTransferViewCtrl.h"
#include "recurring/screens/RecurringTransCell.h"
#include "recurring/screens/RecurringTransEditViewCtrl.h"
#include "recurring/screens/RecurringTransViewCtrl.h"
#include "recurring/screens/RecurringTransferCell.h"
#include "store/RepeatType.h"

namespace {

using recurringscreenstest::RecurringScreenTest;
using storetest::at;
using storetest::dec;

// Pictures of the menu, the two lists and the two editors to look at, in a light and a dark
// theme, on a phone and a tablet. Each must show the theme's screen colour at its bottom corner
// (nothing left undrawn).
class RecurringSnapshots : public RecurringScreenTest {
protected:
    explicit RecurringSnapshots(const char* device = "iPhone 6")
        : RecurringScreenTest(device)
    {
    }

    void fill()
    {
        auto bank = AccountManager().addAccountWithName("Bank", base::Clock::now(), "USD", 0);
        ASSERT_TRUE(bank);
        makeBooked(home, "Income", "Salary", "2400", "Monthly", at(2026, 1, 1, 9));
        makeBooked(home, "Expense", "Rent", "950", "Monthly", at(2026, 1, 20, 9), "1 day before");
        makeBooked(home, "Expense", "Gym", "20", "Weekly", at(2026, 1, 5, 9), "None", at(2026, 1, 15));
        ASSERT_TRUE(AccountTransferControl().addNewRecurringAccTransferFromAccount(home, bank, dec("100"),
            at(2026, 1, 5, 10), RepeatType::Monthly, std::nullopt, "None", "Savings for the summer holiday", false,
            at(2026, 1, 5, 10)));
        auto ended = AccountTransferControl().addNewRecurringAccTransferFromAccount(bank, home, dec("35.5"),
            at(2025, 6, 1, 10), RepeatType::Monthly, at(2025, 12, 1), "None", "Old loan", false, at(2025, 12, 1, 10));
        ASSERT_TRUE(ended);
        ended->setValue("expired", 1);
        ASSERT_TRUE(context->save().isOk());
        moveClockTo(at(2026, 3, 10, 12));
    }

    // `probe`: where to find the screen colour, in points from the bottom centre (a presented
    // sheet leaves the window's corners to the dimmed backdrop); by default the bottom-left corner.
    void snap(const std::string& name, std::optional<double> probe = std::nullopt)
    {
        ASSERT_TRUE(driver.pumpUntilIdle());
        ASSERT_TRUE(driver.snapshot(name).isOk()) << name;
        auto picture = driver.render();
        auto expected = AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_;
        auto pixel = probe
            ? picture.pixel(picture.pixelWidth() / 2, picture.pixelHeight() - int(*probe * driver.scale()))
            : picture.pixel(2, picture.pixelHeight() - 2);
        EXPECT_NEAR(pixel.r, expected.r, 0.02) << name;
        EXPECT_NEAR(pixel.g, expected.g, 0.02) << name;
        EXPECT_NEAR(pixel.b, expected.b, 0.02) << name;
    }

    // Where text is drawn in `rect` (window points): the pixels that stand out from `ground`,
    // their number and their left and right ends.
    struct Ink {
        int count = 0;
        double left = 1e9;
        double right = -1e9;
    };
    Ink inkIn(const ui::Rect& rect, ui::Color ground)
    {
        auto picture = driver.render();
        const double scale = driver.scale();
        Ink ink;
        for (int y = int(rect.minY() * scale) + 1; y < int(rect.maxY() * scale) - 1; ++y) {
            for (int x = int(rect.minX() * scale) + 1; x < int(rect.maxX() * scale) - 1; ++x) {
                if (x < 0 || y < 0 || x >= picture.pixelWidth() || y >= picture.pixelHeight())
                    continue;
                auto pixel = picture.pixel(x, y);
                if (std::abs(pixel.r - ground.r) + std::abs(pixel.g - ground.g) + std::abs(pixel.b - ground.b) < 0.4)
                    continue;
                ++ink.count;
                ink.left = std::min(ink.left, x / scale);
                ink.right = std::max(ink.right, (x + 1) / scale);
            }
        }
        return ink;
    }

    // The row's amount is drawn where its label sits, in the label's colour.
    void expectAmountDrawn(const std::string& rowIdentifier, const std::string& amount)
    {
        auto row = std::dynamic_pointer_cast<RecurringTransCell>(driver.findId(rowIdentifier));
        ASSERT_TRUE(row) << rowIdentifier;
        auto& label = row->amountLabel();
        ASSERT_EQ(label.text(), amount);
        auto ink = inkIn(label.convertRect(label.bounds(), nullptr), row->backgroundColor());
        EXPECT_GT(ink.count, 30) << rowIdentifier << ": no amount text drawn";
    }

    void snapAll(const std::string& suffix)
    {
        showMenu();
        snap("recurring-menu-" + suffix + ".png");
        tap("Recurring Income & Expense");
        snap("recurring-list-" + suffix + ".png");
        expectAmountDrawn("Recurring Rent $950.00", "$950.00");
        tapId("Recurring Rent $950.00");
        snap("recurring-editor-" + suffix + ".png",
            nav->presentedViewController() ? std::optional<double>(60) : std::nullopt);
        if (auto* editor = dynamic_cast<RecurringTransEditViewCtrl*>(
                nav->presentedViewController() ? nullptr : nav->topViewController()))
            editor->close();
        else
            nav->dismissViewController(false);
        ASSERT_TRUE(driver.pumpUntilIdle());
        (void)nav->popToRootViewController(false);
        ASSERT_TRUE(driver.pumpUntilIdle());
        tap("Recurring Account Transfer");
        snap("recurring-transfers-" + suffix + ".png");
        if (auto transfer
            = std::dynamic_pointer_cast<RecurringTransferCell>(driver.findId("Transfer Home Bank $100.00"))) {
            auto& label = transfer->amountLabel();
            auto ink = inkIn(label.convertRect(label.bounds(), nullptr), transfer->backgroundColor());
            EXPECT_GT(ink.count, 30) << "no transfer amount drawn";
        } else {
            ADD_FAILURE() << "no transfer row";
        }
        tapId("Transfer Home Bank $100.00");
        snap("recurring-transfer-editor-" + suffix + ".png");
        window->setHidden(true);
        window.reset();
    }
};

// An empty list's message used to be laid out for the screen's width inside a narrower inset row,
// so it sat right of the row's centre.
TEST_F(RecurringSnapshots, AnEmptyListsMessageIsCentredInItsRow)
{
    showMenu();
    tap("Recurring Income & Expense");
    ASSERT_TRUE(driver.pumpUntilIdle());
    for (const char* message : { "No Recurring Income available", "No Recurring Expense available" }) {
        auto label = std::dynamic_pointer_cast<ui::Label>(driver.find(message));
        ASSERT_TRUE(label) << message;
        auto* row = label->superview();
        ASSERT_TRUE(row);
        const auto rowRect = row->convertRect(row->bounds(), nullptr);
        auto ink = inkIn(rowRect, label->superview()->superview()->backgroundColor());
        ASSERT_GT(ink.count, 50) << message << ": nothing drawn";
        EXPECT_NEAR((ink.left + ink.right) / 2, rowRect.midX(), 3) << message;
    }
}

TEST_F(RecurringSnapshots, PhoneLightAndDark)
{
    fill();
    snapAll("light");
    useTheme("Tallibo Dark");
    snapAll("dark");
}

class RecurringTabletSnapshots : public RecurringSnapshots {
protected:
    RecurringTabletSnapshots()
        : RecurringSnapshots("iPad")
    {
    }
};

TEST_F(RecurringTabletSnapshots, AnEmptyListsMessageIsCentredInItsRow)
{
    showMenu();
    tap("Recurring Income & Expense");
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto label = std::dynamic_pointer_cast<ui::Label>(driver.find("No Recurring Income available"));
    ASSERT_TRUE(label);
    auto* row = label->superview();
    const auto rowRect = row->convertRect(row->bounds(), nullptr);
    auto ink = inkIn(rowRect, row->superview()->backgroundColor());
    ASSERT_GT(ink.count, 50);
    EXPECT_NEAR((ink.left + ink.right) / 2, rowRect.midX(), 3);
}

TEST_F(RecurringTabletSnapshots, TabletLightAndDark)
{
    fill();
    snapAll("tablet-light");
    useTheme("Tallibo Dark");
    snapAll("tablet-dark");
}

} // namespace
