#include <cmath>

#include "platform/base/Defaults.h"
#include "platform/data/FetchRequest.h"
#include "platform/host/Driver.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include "AccountsScreenFixture.h"
#include "accounts/AccountOpeningBalance.h"
#include "accounts/screens/AccountTransferViewCtrl.h"
#include "accounts/screens/TransferDateView.h"
#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/accounts/AccountPickerViewCtrl.h"
#include "interface/pickers/AmountViewCtrl.h"

namespace {

using accountstest::AccountsScreenTest;
using storetest::at;
using storetest::dec;

// Bank (EUR) with 100 of opening balance, Cash with 20 and Card empty besides Home; the full-screen
// transfer form presented in its navigation controller over the Accounts screen.
class TransferForm : public AccountsScreenTest {
protected:
    void SetUp() override
    {
        AccountsScreenTest::SetUp();
        for (const auto& [name, currency, opening] :
            { std::tuple { "Bank", "EUR", "100" }, { "Cash", "USD", "20" }, { "Card", "USD", "0" } }) {
            auto account = AccountManager().addAccountWithName(name, base::Clock::now(), currency, 0);
            ASSERT_TRUE(account);
            ASSERT_TRUE(AccountReordering().appendAccount(account->text("accountId"), name).isOk());
            ASSERT_TRUE(AccountOpeningBalance().saveInitialBal(account, true, dec(opening)).isOk());
        }
        showAccounts();
        form = std::make_shared<AccountTransferViewCtrl>();
        form->setRootViewCtrl_(frame);
        formNav = ui::NavigationController::withRootViewController(form);
        nav->presentViewController(formNav, false);
        driver.pumpUntilIdle();
    }

    bool formShown() const { return nav->presentedViewController() == formNav.get(); }

    std::string rowValue(const char* title)
    {
        for (int row = 0; row < form->tableView()->numberOfRowsInSection(0); ++row) {
            auto cell = form->tableView()->cellForRowAtIndexPath({ 0, row });
            if (cell && cell->textLabel().text() == title)
                return cell->detailTextLabel().text();
        }
        return "<no row " + std::string(title) + ">";
    }

    void tapRow(const char* title)
    {
        auto status = driver.tapId(std::string("transfer.") + title);
        ASSERT_TRUE(status.isOk()) << title << ": " << status.message();
        driver.pumpUntilIdle();
    }

    // Picks `name` on the account wheel of the From or To row and goes back.
    void pick(const char* row, const char* name)
    {
        tapRow(row);
        auto* picker = dynamic_cast<AccountPickerViewCtrl*>(formNav->topViewController());
        ASSERT_TRUE(picker) << row;
        const auto& names = picker->accountListArr_();
        const auto found = std::find(names.begin(), names.end(), name);
        ASSERT_NE(found, names.end()) << name;
        picker->pickerViewDidSelectRow(*picker->picker(), int(found - names.begin()), 0);
        picker->saveSelectCategory();
        driver.advance(1);
        EXPECT_EQ(formNav->topViewController(), form.get());
    }

    void typeAmount(const char* text, const char* row = "Amount")
    {
        tapRow(row);
        auto* amount = dynamic_cast<AmountViewCtrl*>(formNav->topViewController());
        ASSERT_TRUE(amount);
        amount->typeText(text);
        amount->saveIncomeAmount();
        driver.advance(1);
    }

    // Back; the message shown is answered and returned, or "" when there was none.
    std::string back()
    {
        EXPECT_TRUE(driver.tapId("transfer.back").isOk());
        driver.advance(1);
        for (const char* message :
            { "Please select two different accounts", "Negative Balance is not allowed during transfer",
                "Select an end date greater than start date", "The transfer could not be saved. Please try again.",
                "Please select the accounts to transfer between.", "Please enter the amount to transfer.",
                "Please enter the amount received, in the currency of the account it goes to.",
                "A repeating transfer needs two accounts of the same currency." }) {
            if (driver.find(message)) {
                EXPECT_TRUE(driver.tap("Ok").isOk());
                driver.advance(1);
                return message;
            }
        }
        return "";
    }

    std::size_t rows(const char* entity, const char* category = "Account Transfer")
    {
        data::FetchRequest request { entity };
        if (category)
            request.setPredicate(data::Predicate::format("category == %@", { std::string(category) }));
        base::Status error;
        return context->executeFetchEx(request, error).size();
    }

    static std::string balance(const char* name)
    {
        auto account = AccountManager().getAccountForAccountName(name);
        return (account->decimal("totalIncome") - account->decimal("totalExpense")).toString();
    }

    std::shared_ptr<AccountTransferViewCtrl> form;
    std::shared_ptr<ui::NavigationController> formNav;
};

TEST_F(TransferForm, BackWithoutAccountsClosesAndBooksNothing)
{
    EXPECT_EQ(rowValue("Amount"), "$0.00");
    EXPECT_EQ(rowValue("Recurring"), "None");
    EXPECT_EQ(rowValue("Recurring Until"), "<no row Recurring Until>");
    EXPECT_EQ(back(), "");
    EXPECT_FALSE(formShown());
    EXPECT_EQ(rows("Expense") + rows("Income"), 0u);
}

// Input a transfer cannot be made of keeps the form with its message and books nothing.
TEST_F(TransferForm, RefusalsKeepTheFormWithTheirMessage)
{
    pick("From", "Cash");
    pick("To", "Card");
    // 20.01 is one cent more than Cash holds: the check is exact.
    typeAmount("20.01");
    EXPECT_EQ(back(), "Negative Balance is not allowed during transfer");
    EXPECT_TRUE(formShown());
    typeAmount("5");
    form->repeatTypeDidSelected("Monthly");
    form->recurringEndDateDidSelected(at(2026, 3, 1));
    EXPECT_EQ(back(), "Select an end date greater than start date");
    EXPECT_TRUE(formShown());
    // The wheel leaves the other side out; the same account can still arrive by name.
    form->toAccountDidSelected("Cash");
    EXPECT_EQ(back(), "Please select two different accounts");
    EXPECT_TRUE(formShown());
    EXPECT_EQ(rows("Expense") + rows("Income"), 0u);
    EXPECT_EQ(rows("RecurringAccountTransfer", nullptr), 0u);
    EXPECT_EQ(balance("Cash"), "20");
}

// A transfer the store failed to save is told in words of its own, never in the log's text, and
// the form stays with nothing booked.
TEST_F(TransferForm, AFailedSaveIsToldInTheUsersWords)
{
    pick("From", "Cash");
    pick("To", "Card");
    typeAmount("5");
    poisonNextSave();
    EXPECT_TRUE(driver.tapId("transfer.back").isOk());
    driver.advance(1);
    EXPECT_TRUE(driver.find("The transfer could not be saved. Please try again."));
    EXPECT_FALSE(driver.find("cannot save: Poison.mustBeSet is required but not set")) << "the log's text is shown";
    EXPECT_TRUE(driver.tap("Ok").isOk());
    driver.advance(1);
    EXPECT_TRUE(formShown());
    EXPECT_EQ(rows("Expense") + rows("Income"), 0u);
    EXPECT_EQ(balance("Cash"), "20");
}

TEST_F(TransferForm, AForeverRepetitionBooksBothLegsAndATemplateWithoutEnd)
{
    pick("From", "Cash");
    pick("To", "Card");
    typeAmount("12.5");
    EXPECT_EQ(rowValue("Amount Received"), "<no row Amount Received>");
    form->repeatTypeDidSelected("Monthly");
    EXPECT_EQ(rowValue("Recurring Until"), "Forever");
    form->repeatTypeDidSelected("Weekly");
    EXPECT_EQ(back(), "");
    EXPECT_FALSE(formShown());
    EXPECT_EQ(balance("Cash"), "7.5");
    EXPECT_EQ(balance("Card"), "12.5");
    EXPECT_EQ(rows("Expense"), 1u);
    EXPECT_EQ(rows("Income"), 1u);
    data::FetchRequest request { "RecurringAccountTransfer" };
    base::Status error;
    const auto templates = context->executeFetchEx(request, error);
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0]->text("recurringType"), "Weekly");
    EXPECT_TRUE(templates[0]->valueForKey("endDate").isNull()) << "Forever carries no end date";
}

// Euros used to arrive as the same number of dollars. Between two currencies the form asks for
// the amount received, in the target's currency, and books each leg in its own.
TEST_F(TransferForm, AcrossCurrenciesTheAmountReceivedArrives)
{
    pick("From", "Bank");
    pick("To", "Cash");
    typeAmount("40.5");
    // The amount shows in the source account's currency, euros, not the default account's.
    EXPECT_NE(rowValue("Amount").find("€"), std::string::npos) << rowValue("Amount");
    EXPECT_EQ(rowValue("Amount Received"), "$0.00");
    EXPECT_EQ(back(), "Please enter the amount received, in the currency of the account it goes to.");
    EXPECT_TRUE(formShown());
    typeAmount("44", "Amount Received");
    EXPECT_EQ(rowValue("Amount Received"), "$44.00");
    form->repeatTypeDidSelected("Monthly");
    EXPECT_EQ(back(), "A repeating transfer needs two accounts of the same currency.");
    EXPECT_TRUE(formShown());
    EXPECT_EQ(rows("RecurringAccountTransfer", nullptr), 0u);
    form->repeatTypeDidSelected("None");
    EXPECT_EQ(back(), "");
    EXPECT_FALSE(formShown());
    EXPECT_EQ(balance("Bank"), "59.5");
    EXPECT_EQ(balance("Cash"), "64");
}

// Back on the account a picker opened on left the side empty, and the form then closed without a
// word and booked nothing. The account shown counts as chosen, and missing input keeps the form
// with a message that also offers to discard the transfer.
TEST_F(TransferForm, TheAccountShownCountsAsChosenAndMissingInputIsSaid)
{
    tapRow("From");
    ASSERT_TRUE(driver.tap("Back").isOk());
    driver.advance(1);
    EXPECT_EQ(formNav->topViewController(), form.get());
    // The wheel opens on the first account by name.
    EXPECT_EQ(rowValue("From"), "Bank");
    EXPECT_EQ(back(), "Please select the accounts to transfer between.");
    EXPECT_TRUE(formShown());
    tapRow("To");
    ASSERT_TRUE(driver.tap("Back").isOk());
    driver.advance(1);
    // Bank is left out, so the wheel opens on the next name.
    EXPECT_EQ(rowValue("To"), "Card");
    EXPECT_EQ(back(), "Please enter the amount to transfer.");
    EXPECT_TRUE(formShown());
    typeAmount("30");
    EXPECT_EQ(back(), "Please enter the amount received, in the currency of the account it goes to.");
    EXPECT_TRUE(formShown());
    EXPECT_EQ(rows("Expense") + rows("Income"), 0u);

    // Discarding leaves without a transfer.
    EXPECT_TRUE(driver.tapId("transfer.back").isOk());
    driver.advance(1);
    ASSERT_TRUE(driver.tap("Discard Transfer").isOk());
    driver.advance(1);
    EXPECT_FALSE(formShown());
    EXPECT_EQ(rows("Expense") + rows("Income"), 0u);
    EXPECT_EQ(balance("Bank"), "100");
}

TEST_F(TransferForm, TheRecurringUntilRowComesAndGoesWithTheRepetition)
{
    EXPECT_EQ(form->tableView()->numberOfRowsInSection(0), 7);
    tapRow("Recurring");
    ASSERT_TRUE(driver.tap("Monthly").isOk());
    driver.advance(1);
    EXPECT_EQ(form->tableView()->numberOfRowsInSection(0), 8);
    tapRow("Recurring Until");
    ASSERT_TRUE(driver.tapId("TransferDateView.save").isOk());
    driver.advance(1);
    EXPECT_FALSE(form->isTransferRepeatForever());
    EXPECT_NE(rowValue("Recurring Until"), "Forever");
    tapRow("Recurring Until");
    ASSERT_TRUE(driver.tapId("TransferDateView.forever").isOk());
    driver.advance(1);
    EXPECT_EQ(rowValue("Recurring Until"), "Forever");
    tapRow("Recurring");
    ASSERT_TRUE(driver.tap("None").isOk());
    driver.advance(1);
    EXPECT_EQ(form->tableView()->numberOfRowsInSection(0), 7);
    EXPECT_EQ(rowValue("Recurring Until"), "<no row Recurring Until>");
    EXPECT_EQ(rowValue("Notification"), "None");
}

} // namespace

namespace {

using TransferFormPictures = TransferForm;

TEST_F(TransferFormPictures, SnapshotWithARepetition)
{
    pick("From", "Bank");
    pick("To", "Cash");
    typeAmount("40.5");
    form->repeatTypeDidSelected("Monthly");
    driver.advance(1);
    ASSERT_TRUE(driver.snapshot("transfer_form_light.png").isOk());
}

} // namespace

namespace {

// Used to go wrong: the transfer's Date popup cut its wheels' top row at the panel's edge. The
// wheels show whole rows only, on the phone and the tablet, light and dark.
TEST(TransferDatePopup, TheWheelsShowWholeRows)
{
    for (const char* device : { "iPhone 6", "iPad" }) {
        for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
            const std::string name = std::string(device) + ", " + theme;
            host::Driver driver(device);
            AppThemeConfig::instance().setTheme(theme);
            CustomThemes::setCustomThemes();
            auto window = driver.showInWindow(std::make_shared<ui::View>());
            auto popup = TransferDateView::make(window->bounds(), storetest::at(2026, 3, 14, 10), true, [](auto) {});
            window->presentOverlay(popup);
            driver.advance(1);

            auto& picker = popup->datePicker().pickerView();
            const auto picture = driver.renderView(picker);
            int top = -1, bottom = -1;
            for (int y = 0; y < picture.pixelHeight(); ++y) {
                for (int x = 0; x < picture.pixelWidth(); ++x) {
                    if (picture.pixel(x, y).a > 0.15) {
                        top = top < 0 ? y : top;
                        bottom = y;
                        break;
                    }
                }
            }
            ASSERT_GE(top, 0) << name;
            // The slot of rows (band in the middle, rows of the row height above and below) a
            // pixel row falls in must lie within the wheels.
            const double rowHeight = picker.rowHeightForComponent(0);
            const double middle = picker.bounds().midY();
            auto slot = [&](int pixelRow) {
                double y = (pixelRow + 0.5) / picture.scale();
                double centre = middle + std::round((y - middle) / rowHeight) * rowHeight;
                return std::pair { centre - rowHeight / 2, centre + rowHeight / 2 };
            };
            EXPECT_GE(slot(top).first, -0.5) << name << ": the top row is cut";
            EXPECT_LE(slot(bottom).second, picker.bounds().maxY() + 0.5) << name << ": the bottom row is cut";
            const std::string file = std::string("transfer-date-popup-")
                + (device == std::string("iPad") ? "tablet" : "phone") + "-"
                + (AppThemeConfig::instance().isDarkThemeSelected() ? "dark" : "light") + ".png";
            EXPECT_TRUE(driver.snapshot(file).isOk()) << name;
            window->setHidden(true);
        }
    }
    AppThemeConfig::instance().setTheme("Tallibo Light");
    CustomThemes::setCustomThemes();
}

} // namespace
