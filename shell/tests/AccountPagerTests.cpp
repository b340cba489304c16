#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/data/testing/HeldCommits.h"
#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CountingLabel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "ShellStoreFixture.h"
#include "accounts/screens/AccountSummaryTableView.h"
#include "accounts/screens/AccountSummaryViewController.h"
#include "history/screens/AccountViewCtrl.h"
#include "history/screens/AccountViewDigitAnimator.h"
#include "interface/AppCentral.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/AudioPlayer.h"
#include "interface/CustomThemes.h"
#include "interface/HexColor.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/ScreenDestinations.h"
#include "interface/accounts/AccountSelectionView.h"
#include "shell/RootViewCtrl.h"
#include "store/AccountManager.h"
#include "store/AccountReorderTable.h"

namespace {

// Three accounts in the user's order on an iPhone 6 (or the device a subclass names), the first
// one the default, and the pager in a navigation controller filling the window, themed as the app
// themes its bars at launch.
class AccountPagerTest : public ShellStoreTest {
protected:
    explicit AccountPagerTest(const char* device = "iPhone 6", float screenWidth = 375)
        : driver(device, 1)
        , screenWidth_(screenWidth)
    {
    }

    void SetUp() override
    {
        ShellStoreTest::SetUp();
        AppCentral::instance().reset();
        AppCentral::instance().setContext(context);
        AppCentral::instance().setAppScreenWidth(screenWidth_);
        CustomThemes::setCustomThemes();
        const auto now = base::Clock::now();
        for (const char* name : { "Home", "Bank", "Wallet" }) {
            auto account = AccountManager().addAccountWithName(name, now, "USD", accounts.empty() ? 1 : 0);
            ASSERT_TRUE(account);
            AccountOrderData order { account->text("accountId"), name, std::int64_t(accounts.size()), {} };
            ASSERT_TRUE(AccountReorderTable().add(order).isOk());
            accounts.push_back(account);
        }
        ASSERT_EQ(AccountManager().getAccountOrder().size(), 3u);
        root = std::make_shared<RootViewCtrl>();
        root->setManagedObjectContext_(context);
        AppCentral::instance().setRootViewCtrl(root);
        root->processDefaultAccount();

        pager = std::make_shared<AccountViewCtrl>();
        pager->setRootViewCtrl_(root);
        nav = std::make_shared<ui::NavigationController>();
        nav->setViewControllers({ pager }, false);
    }

    void TearDown() override
    {
        AppCentral::instance().reset();
        ScreenDestinations::reset();
        ShellStoreTest::TearDown();
    }

    // The navigation controller becomes the window's root, so the pager gets its appearance calls.
    void show()
    {
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, nav);
        window->makeKeyAndVisible();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }

    std::string titleText() const { return pager->viewTitle()->text(); }

    host::Driver driver;
    float screenWidth_;
    std::vector<std::shared_ptr<AccountRecord>> accounts;
    std::shared_ptr<RootViewCtrl> root;
    std::shared_ptr<AccountViewCtrl> pager;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
};

} // namespace

TEST_F(AccountPagerTest, OnePagePerAccountOpenOnTheDefaultAccount)
{
    accounts[1]->setValue("isDefault", std::int64_t(1));
    accounts[0]->setValue("isDefault", std::int64_t(0));
    ASSERT_TRUE(context->save().isOk());
    root->processDefaultAccount();
    show();

    EXPECT_EQ(pager->accounts().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto* page = pager->scrollView()->viewWithTag(AccountViewCtrl::kPageTagBase + i);
        ASSERT_TRUE(page) << i;
        EXPECT_EQ(page->frame(), (ui::Rect { { 375.0 * i + 10, 0 }, { 355, 206 } })) << i;
        EXPECT_TRUE(pager->amountLabel(i)) << i;
    }
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(pager->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(pager->pageControl()->currentPage(), 1);
    EXPECT_EQ(pager->scrollView()->contentOffset().x, 375) << "the pager opens on the default account's page";
    EXPECT_EQ(titleText(), "Bank");
    EXPECT_EQ(pager->amountLabel(1)->text(), "$0.00");
}

TEST_F(AccountPagerTest, TheAccountListButtonOpensTheAccountsScreen)
{
    // The root controller installs this maker when its view loads; the pager here stands alone.
    ScreenDestinations::setMaker(ScreenDestinations::Screen::Accounts, [this] {
        auto screen = std::make_shared<AccountSummaryViewController>();
        screen->setRootViewCtrl_(root);
        return screen;
    });
    show();
    ASSERT_TRUE(driver.tap("Accounts").isOk());
    driver.pumpUntilIdle();
    auto* accounts = dynamic_cast<AccountSummaryViewController*>(nav->topViewController());
    ASSERT_TRUE(accounts);
    EXPECT_EQ(accounts->accountSummaryTableView_()->accountList_().size(), 3u);
}

TEST_F(AccountPagerTest, TheTitleOpensTheAccountSwitcherWhoseDoneMovesThePager)
{
    show();
    ASSERT_TRUE(driver.tapView(pager->viewTitle()).isOk());
    driver.pumpUntilIdle();
    std::shared_ptr<AccountSelectionView> sheet;
    for (const auto& view : window->subviews()) {
        if (auto found = std::dynamic_pointer_cast<AccountSelectionView>(view))
            sheet = found;
    }
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->selectedAccount_(), accounts[0]);
    // Rows by name: Bank, Home, Wallet.
    sheet->didSelectRowAtIndexPath(*sheet->tableView_(), { 0, 2 });
    ASSERT_TRUE(driver.tapId("AccountSelectionView.done").isOk());
    driver.pumpUntilIdle();
    EXPECT_EQ(titleText(), "Wallet");
    EXPECT_EQ(AccountManager().getDefaultAccount(), accounts[2]);
}

TEST_F(AccountPagerTest, SwipingToAPageMakesItsAccountTheDefault)
{
    show();
    ASSERT_EQ(pager->currentPage(), 0);
    ASSERT_TRUE(driver.swipeView(pager->scrollView(), ui::SwipeDirection::Left).isOk());
    driver.advance(2);

    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(accounts[0]->integer("isDefault"), 0);
    EXPECT_EQ(accounts[1]->integer("isDefault"), 1);
    EXPECT_FALSE(context->hasChanges()) << "the move of the flag is saved";
    EXPECT_EQ(root->defaultAccount(), accounts[1]);
    EXPECT_EQ(titleText(), "Bank");
    EXPECT_EQ(pager->pageControl()->currentPage(), 1);
}

// A settled page used to save its account as the default on the window's thread, whose commit
// waits for the disk. It is saved on a worker while the window goes on; the frame follows once
// it is saved.
TEST_F(AccountPagerTest, ASettledPageSavesTheDefaultOffTheWindowsThread)
{
    show();
    {
        data::testing::HeldCommits commits(context);
        ASSERT_TRUE(driver.swipeView(pager->scrollView(), ui::SwipeDirection::Left).isOk());
        driver.advance(2);
        ASSERT_TRUE(driver.pumpUntilIdle());
        EXPECT_EQ(commits.onWindowsThread(), 0) << "the default was saved on the window's thread";
        EXPECT_GT(commits.offWindowsThread(), 0) << "nothing was saved: the case shows nothing";
        EXPECT_TRUE(commits.answeredWhileHeld())
            << "the window's thread did not answer while the save waited for the disk";
    }
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(accounts[1]->integer("isDefault"), 1);
    EXPECT_EQ(accounts[0]->integer("isDefault"), 0);
    EXPECT_EQ(root->defaultAccount(), accounts[1]);
}

// A scroll that has not settled used to move the default flag (and save) at every page it crossed.
TEST_F(AccountPagerTest, OnlyASettledPageMovesTheDefault)
{
    show();
    pager->scrollView()->setContentOffset({ 375 * 2, 0 });
    driver.pumpUntilIdle();
    EXPECT_EQ(pager->currentPage(), 2) << "the page control follows the scroll";
    EXPECT_EQ(accounts[0]->integer("isDefault"), 1) << "nothing is written while the pages move";
    EXPECT_EQ(accounts[2]->integer("isDefault"), 0);
    pager->scrollViewDidEndDecelerating(*pager->scrollView());
    ASSERT_TRUE(driver.pumpUntilIdle()); // the flag is saved on a worker
    EXPECT_EQ(accounts[0]->integer("isDefault"), 0);
    EXPECT_EQ(accounts[2]->integer("isDefault"), 1);
    EXPECT_EQ(root->defaultAccount(), accounts[2]);
}

TEST_F(AccountPagerTest, BalanceColourFollowsItsSign)
{
    // The pager recomputes the cached totals from the rows when it loads.
    makeRow("Income", accounts[0], "10", "Salary", base::Clock::now());
    makeRow("Expense", accounts[0], "25.5", "Food", base::Clock::now());
    ASSERT_TRUE(context->save().isOk());
    show();
    auto* amount = pager->amountLabel(0);
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->textColor(), hexColor("6e6e6e"));
    EXPECT_NE(amount->text().find("15.50"), std::string::npos) << amount->text();
    EXPECT_EQ(pager->defaultAccBal(), base::Decimal::fromString("-15.5").value());
}

TEST_F(AccountPagerTest, AnAddedExpensePopsItsChangeAndCountsDown)
{
    AppSettingManager::setAnimationStatus(true);
    AppSettingManager::setSoundStatus(true);
    show();
    ASSERT_EQ(pager->defaultAccBal(), base::Decimal());

    ui::Animator::setInstant(false);
    accounts[0]->setValue("totalExpense", base::Decimal::fromString("12.5").value());
    ASSERT_TRUE(context->save().isOk());
    pager->didCompleteIncomeExpense();

    auto* popUp = dynamic_cast<ui::Label*>(pager->view()->viewWithTag(AccountViewCtrl::kChangeLabelTag));
    ASSERT_TRUE(popUp);
    EXPECT_FALSE(popUp->isHidden());
    EXPECT_EQ(popUp->text(), "-12.5");
    EXPECT_EQ(popUp->textColor(), hexColor("ff5252"));
    EXPECT_FALSE(pager->digitAnimator()->audioPlayer()) << "the sound waits 0.7 s";
    driver.advance(0.75);
    ASSERT_TRUE(pager->digitAnimator()->audioPlayer());
    EXPECT_EQ(pager->digitAnimator()->audioPlayer()->lastSound().filename(), "expense_amount.wav");

    driver.advance(0.3); // the pop-up has dropped; the count runs
    EXPECT_TRUE(popUp->isHidden());
    driver.advance(1);
    EXPECT_NE(pager->amountLabel(0)->text().find("12.50"), std::string::npos) << pager->amountLabel(0)->text();
    EXPECT_EQ(pager->amountLabel(0)->textColor(), hexColor("6e6e6e"));
    EXPECT_FALSE(pager->isAmountUpdated());
    EXPECT_EQ(pager->defaultAccBal(), base::Decimal::fromString("-12.5").value());
}

TEST_F(AccountPagerTest, WithAnimationOffThePagesAreRebuiltWithoutThePopUp)
{
    AppSettingManager::setAnimationStatus(false);
    show();
    accounts[0]->setValue("totalIncome", base::Decimal::fromString("40").value());
    ASSERT_TRUE(context->save().isOk()); // announced by the store, on the main queue
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto* popUp = pager->view()->viewWithTag(AccountViewCtrl::kChangeLabelTag);
    ASSERT_TRUE(popUp);
    EXPECT_TRUE(popUp->isHidden());
    EXPECT_EQ(pager->amountLabel(0)->text(), "$40.00");
    EXPECT_EQ(pager->defaultAccBal(), base::Decimal::fromString("40").value());
}

// Colours read back from a rendering differ from the exact ones by rounding.
void expectColorNear(ui::Color actual, ui::Color expected, const std::string& where)
{
    EXPECT_NEAR(actual.r, expected.r, 0.02) << where;
    EXPECT_NEAR(actual.g, expected.g, 0.02) << where;
    EXPECT_NEAR(actual.b, expected.b, 0.02) << where;
}

// The screen as drawn: the card in the card colour on the screen's own background, the bar icons
// inside the bar and centred in it, and the page dots in the accent colour under the card.
TEST_F(AccountPagerTest, TheScreenShowsTheCardTheBarIconsAndThePageDots)
{
    show();
    const auto colours = AppThemeConfig::instance().getTheme();
    const auto picture = driver.render();
    auto* windowView = window.get();

    auto* page = pager->scrollView()->viewWithTag(AccountViewCtrl::kPageTagBase);
    ASSERT_TRUE(page);
    const auto card = page->convertRect(page->bounds(), windowView);
    const ui::Point cardMiddleLeft { card.origin.x + 8, card.origin.y + card.size.height / 2 };
    expectColorNear(picture.colorAt(cardMiddleLeft), colours->bg_color_set_.text_bg_color_, "inside the card");
    expectColorNear(picture.colorAt({ 5, 600 }), colours->bg_color_set_.non_text_bg_color_, "the screen below");
    EXPECT_NE(colours->bg_color_set_.text_bg_color_, colours->bg_color_set_.non_text_bg_color_);
    // The card's corners are rounded: its very corner shows the screen, not the card.
    const auto corner = picture.colorAt({ card.origin.x + 0.5, card.origin.y + 0.5 });
    EXPECT_GT(std::abs(corner.b - colours->bg_color_set_.text_bg_color_.b), 0.01) << "the card's corner";

    const auto bar = nav->navigationBar().convertRect(nav->navigationBar().bounds(), windowView);
    const double barMiddle = bar.origin.y + bar.size.height - ui::NavigationBar::kContentHeight / 2;
    auto* listIcon = pager->navigationItem().rightBarButtonItems().front()->subviews().front()->subviews().back().get();
    for (auto* icon : { static_cast<ui::View*>(pager->recentImgView().get()), listIcon }) {
        ASSERT_TRUE(dynamic_cast<ui::ImageView*>(icon));
        const auto frame = icon->convertRect(icon->bounds(), windowView);
        const auto where = icon == listIcon ? "the account-list icon" : "the Recent icon";
        EXPECT_GE(frame.origin.x, 0) << where;
        EXPECT_LE(frame.origin.x + frame.size.width, window->bounds().width()) << where;
        EXPECT_NEAR(frame.origin.y + frame.size.height / 2, barMiddle, 0.5) << where;
    }

    const auto dots = driver.renderView(*pager->pageControl());
    int accentPixels = 0;
    const auto accent = colours->fg_color_set_.theme_font_color_;
    for (double y = 0.5; y < pager->pageControl()->bounds().height(); y += 1)
        for (double x = 0.5; x < pager->pageControl()->bounds().width(); x += 1) {
            const auto pixel = dots.colorAt({ x, y });
            accentPixels += std::abs(pixel.r - accent.r) < 0.02 && std::abs(pixel.g - accent.g) < 0.02
                && std::abs(pixel.b - accent.b) < 0.02 && pixel.a > 0.98;
        }
    EXPECT_GT(accentPixels, 4) << "the current page's dot is drawn in the accent colour";
}

TEST_F(AccountPagerTest, Snapshot)
{
    makeRow("Income", accounts[0], "2450.75", "Salary", base::Clock::now());
    ASSERT_TRUE(context->save().isOk());
    show();
    ASSERT_TRUE(driver.snapshot("account_pager.png").isOk());
}

namespace {

class AccountPagerTabletTest : public AccountPagerTest {
protected:
    AccountPagerTabletTest()
        : AccountPagerTest("iPad", 768)
    {
    }
};

} // namespace

TEST_F(AccountPagerTabletTest, Snapshot)
{
    makeRow("Income", accounts[0], "2450.75", "Salary", base::Clock::now());
    ASSERT_TRUE(context->save().isOk());
    show();
    ASSERT_TRUE(driver.snapshot("account_pager_ipad.png").isOk());
}

namespace {

class AccountPagerDarkTest : public AccountPagerTest {
protected:
    void SetUp() override
    {
        AppThemeConfig::instance().setTheme("Tallibo Dark");
        AccountPagerTest::SetUp();
    }
};

} // namespace

TEST_F(AccountPagerDarkTest, Snapshot)
{
    makeRow("Expense", accounts[0], "86.4", "Food", base::Clock::now());
    ASSERT_TRUE(context->save().isOk());
    show();
    ASSERT_TRUE(driver.snapshot("account_pager_dark.png").isOk());
}
