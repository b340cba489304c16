#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include "accounts/screens/AccountEditView.h"
#include "accounts/screens/CurrencyListView.h"
#include "accounts/screens/SelectAccountView.h"
#include "backup/screens/EmailTransactionView.h"
#include "entry/screens/popups/CommentsView.h"
#include "interface/PopupLayout.h"
#include "interface/accounts/AccountSelectionView.h"
#include "reports/screens/TopExpenseCategoriesView.h"
#include "settings/screens/ThemeSelectionView.h"
#include "shell/tests/ShellLaunchFixture.h"
#include "store/AccountManager.h"

namespace {

class PopupTitleBarTest : public ShellLaunchTest {
protected:
    ui::Window& window() { return *delegate->rootViewCtrl()->view()->window(); }
};

// Every popup card of the app has its title in a bar of one height, on the phone and on the
// tablet, whichever folder the popup comes from: the account forms and lists, the currency list,
// the theme chooser, the entry popups, the export cards and the top-categories popup.
TEST_F(PopupTitleBarTest, EveryPopupsTitleSitsInABarOfOneHeight)
{
    struct Case {
        const char* title;
        std::function<std::shared_ptr<ui::View>(const ui::Rect& bounds)> make;
    };
    const ui::Rect anchor { { 20, 200 }, { 300, 44 } };
    const std::vector<Case> cases = {
        { "Add Account",
            [this](const ui::Rect& bounds) -> std::shared_ptr<ui::View> {
                return AccountEditView::make(bounds, nullptr, delegate->rootViewCtrl());
            } },
        { "Select Account",
            [this](const ui::Rect& bounds) -> std::shared_ptr<ui::View> {
                return AccountSelectionView::make(
                    bounds, delegate->rootViewCtrl(), AccountManager().getDefaultAccount());
            } },
        { "Currency",
            [this](const ui::Rect& bounds) -> std::shared_ptr<ui::View> {
                return CurrencyListView::make(bounds, AccountManager().getDefaultAccount(), delegate->rootViewCtrl());
            } },
        { "Select Account",
            [anchor](const ui::Rect& bounds) -> std::shared_ptr<ui::View> {
                return SelectAccountView::make(bounds, anchor, AccountManager().getDefaultAccount());
            } },
        { "Top Categories",
            [](const ui::Rect& bounds) -> std::shared_ptr<ui::View> {
                return TopExpenseCategoriesView::make(bounds, true, base::Clock::now(), 2);
            } },
        { "Select Theme",
            [](const ui::Rect& bounds) -> std::shared_ptr<ui::View> {
                auto popup = std::make_shared<ThemeSelectionView>(bounds);
                popup->attach();
                return popup;
            } },
        { "Comments",
            [anchor](
                const ui::Rect& bounds) -> std::shared_ptr<ui::View> { return CommentsView::create(bounds, anchor); } },
        { "Email Transactions",
            [this, anchor](const ui::Rect& bounds) -> std::shared_ptr<ui::View> {
                return EmailTransactionView::create(bounds, anchor, delegate->rootViewCtrl());
            } },
    };
    for (const char* device : { "iPhone 6", "iPad" }) {
        launch(device);
        waitForBackgroundWork();
        for (const auto& c : cases) {
            auto popup = c.make({ { 0, 0 }, window().bounds().size });
            ASSERT_TRUE(popup) << c.title << " on " << device;
            window().addSubview(popup);
            driver->advance(2);
            // The label that shows the title (a list of the popup may be named by it too).
            std::function<ui::Label*(ui::View&)> titleIn = [&](ui::View& view) -> ui::Label* {
                if (auto* label = dynamic_cast<ui::Label*>(&view); label && label->text() == c.title)
                    return label;
                for (const auto& subview : view.subviews()) {
                    if (auto* found = titleIn(*subview))
                        return found;
                }
                return nullptr;
            };
            auto* title = titleIn(*popup);
            ASSERT_TRUE(title) << c.title << " on " << device << ":\n" << driver->dumpTree();
            EXPECT_EQ(title->frame().size.height, PopupLayout::kTitleBarHeight) << c.title << " on " << device;
            popup->removeFromSuperview();
            driver->advance(1);
        }
        shutDown();
    }
}

} // namespace
