// View controllers and their containers: appearance calls in order through pushes, pops, tab
// changes and presentations; where presented views go on phones and tablets; tab vetoes; alerts
// from their own window; appearance defaults for bars made later.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/detail/TitleButton.h"

#include "ControllerTestSupport.h"

namespace ui {
namespace {

    using testing::drain;
    using testing::join;
    using testing::LoggingController;
    using testing::pump;
    using testing::tapView;

    const bool kReset = base::testing::addPerTestSetUp([] {
        testing::installCleanSlate();
        Appearance::reset();
        Screen::main().setDevice(*Screen::deviceNamed(Screen::kDefaultDevice));
    });

    // The keyboard's Back as the host hands it over: Escape, or Alt+Left. Answers whether anything
    // took it.
    bool pressBack(bool altLeft = false)
    {
        KeyEvent key;
        key.key = altLeft ? Key::Left : Key::Escape;
        key.alt = altLeft;
        return KeyInput::deliverKey(key);
    }

    std::shared_ptr<Window> showRoot(std::shared_ptr<ViewController> root)
    {
        auto window = std::make_shared<Window>();
        setRootViewController(*window, root);
        window->makeKeyAndVisible();
        pump();
        return window;
    }

    TEST(NavigationController, PushAndPopSendAppearanceCallsInOrder)
    {
        std::vector<std::string> log;
        auto a = std::make_shared<LoggingController>("A", log);
        auto b = std::make_shared<LoggingController>("B", log);
        auto c = std::make_shared<LoggingController>("C", log);
        auto navigation = NavigationController::withRootViewController(a);
        auto window = showRoot(navigation);
        EXPECT_EQ(drain(log), "A:didLoad A:willAppear A:didAppear");

        for (bool animated : { false, true }) {
            SCOPED_TRACE(animated ? "animated" : "not animated");
            navigation->pushViewController(b, animated);
            pump();
            EXPECT_EQ(drain(log), "A:willDisappear B:didLoad B:willAppear A:didDisappear B:didAppear");
            EXPECT_EQ(b->navigationController(), navigation.get());
            EXPECT_FALSE(a->viewIfLoaded()->window()) << "the covered view leaves the window";

            EXPECT_EQ(navigation->popViewControllerAnimated(animated), b);
            pump();
            EXPECT_EQ(drain(log), "B:willDisappear A:willAppear B:didDisappear A:didAppear");
            EXPECT_EQ(b->parentViewController(), nullptr);
            EXPECT_FALSE(b->viewIfLoaded()->window());
            EXPECT_EQ(navigation->viewControllers().size(), 1u);
            b = std::make_shared<LoggingController>("B", log);
        }

        // Popping to the root skips the controllers in between: only the top one disappears.
        navigation->pushViewController(b, false);
        navigation->pushViewController(c, false);
        pump();
        drain(log);
        auto popped = navigation->popToRootViewController(true);
        pump();
        ASSERT_EQ(popped.size(), 2u);
        EXPECT_EQ(popped[0], b);
        EXPECT_EQ(popped[1], c);
        EXPECT_EQ(drain(log), "C:willDisappear A:willAppear C:didDisappear A:didAppear");
        EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr) << "the root stays";
        pump();
        EXPECT_EQ(drain(log), "");
    }

    TEST(NavigationController, BarShowsTitlesAndItsBackButtonPops)
    {
        std::vector<std::string> log;
        auto a = std::make_shared<LoggingController>("Accounts", log);
        auto b = std::make_shared<LoggingController>("Details", log);
        auto navigation = NavigationController::withRootViewController(a);
        auto window = showRoot(navigation);
        auto& bar = navigation->navigationBar();
        EXPECT_EQ(bar.backButton(), nullptr) << "no back button at the root";

        navigation->pushViewController(b, true);
        pump();
        ASSERT_NE(bar.backButton(), nullptr);
        EXPECT_EQ(bar.backButton()->accessibilityLabel(), "Accounts");
        double barBottom = bar.frame().maxY();
        EXPECT_EQ(barBottom, Screen::main().safeAreaInsets().top + NavigationBar::kContentHeight);
        // The default bar is translucent, so content extends under it unless the controller says no.
        EXPECT_EQ(b->viewIfLoaded()->frame().y(), 0);
        b->setEdgesForExtendedLayout(RectEdge::None);
        pump();
        EXPECT_EQ(b->viewIfLoaded()->frame().y(), barBottom);

        // A changed back title shows at once; a left item replaces the back button.
        a->navigationItem().setBackButtonTitle("Back to list");
        pump();
        EXPECT_EQ(bar.backButton()->accessibilityLabel(), "Back to list");

        drain(log);
        tapView(*bar.backButton());
        EXPECT_EQ(drain(log), "Details:willDisappear Accounts:willAppear Details:didDisappear Accounts:didAppear");
        EXPECT_EQ(navigation->topViewController(), a.get());

        auto left = std::make_shared<View>(Rect(0, 0, 30, 30));
        b->navigationItem().setLeftBarButtonItem(left);
        navigation->pushViewController(b, false);
        pump();
        EXPECT_EQ(bar.backButton(), nullptr);
        EXPECT_EQ(left->superview(), &bar);
    }

    // Bar items made as BarButtonItems: a titled back item used to show as a bare title that did not
    // go back, and had no chevron.
    TEST(NavigationController, BarButtonItemsServeAsBackLeftAndRightItems)
    {
        std::vector<std::string> log;
        auto a = std::make_shared<LoggingController>("Accounts", log);
        auto b = std::make_shared<LoggingController>("Details", log);
        auto navigation = NavigationController::withRootViewController(a);
        auto window = showRoot(navigation);
        auto& bar = navigation->navigationBar();

        a->navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("All", BarButtonItemStyle::Plain, {}));
        int saves = 0;
        auto save = BarButtonItem::withTitle("Save", BarButtonItemStyle::Done, [&](BarButtonItem&) { ++saves; });
        b->navigationItem().setRightBarButtonItem(save);
        navigation->pushViewController(b, false);
        pump();
        ASSERT_NE(bar.backButton(), nullptr) << "a titled back item keeps the bar's back button";
        EXPECT_EQ(bar.backButton()->accessibilityLabel(), "All");
        EXPECT_EQ(save->superview(), &bar);
        EXPECT_GT(save->frame().width(), 0);
        EXPECT_LE(save->frame().maxX(), bar.bounds().width());
        tapView(*save);
        EXPECT_EQ(saves, 1);

        drain(log);
        tapView(*bar.backButton());
        EXPECT_EQ(navigation->topViewController(), a.get()) << "tapping the titled back item goes back";

        // A custom view wrapped in an item keeps its size and gets the taps; as the back item it shows
        // in place of the back button.
        auto menu = std::make_shared<Control>(Rect(0, 0, 80, 40));
        int menuTaps = 0;
        menu->addAction([&](Control&) { ++menuTaps; }, ControlEvents::TouchUpInside);
        auto left = BarButtonItem::withCustomView(menu);
        auto customBack = BarButtonItem::withCustomView(std::make_shared<View>(Rect(0, 0, 60, 30)));
        a->navigationItem().setBackBarButtonItem(customBack);
        b->navigationItem().setLeftItemsSupplementBackButton(true);
        b->navigationItem().setLeftBarButtonItem(left);
        navigation->pushViewController(b, false);
        pump();
        EXPECT_EQ(bar.backButton(), nullptr);
        EXPECT_EQ(customBack->superview(), &bar);
        EXPECT_EQ(customBack->frame().size, (Size { 60, 30 }));
        EXPECT_EQ(left->frame().size, (Size { 80, 40 }));
        EXPECT_GE(left->frame().x(), customBack->frame().maxX()) << "left items follow the back item";
        tapView(*left);
        EXPECT_EQ(menuTaps, 1);
    }

    // A screen's own back button, a custom button drawn by its subviews, sat in the bar with no
    // size: it showed below the bar and a tap there reached the list under it. The keyboard's Back
    // (Escape) did nothing.
    TEST(NavigationController, AScreensOwnBackIsTappableAndTheKeyboardGoesBackAsBackWould)
    {
        std::vector<std::string> log;
        auto home = std::make_shared<LoggingController>("Home", log);
        auto details = std::make_shared<LoggingController>("Details", log);
        auto navigation = NavigationController::withRootViewController(home);
        auto window = showRoot(navigation);
        EXPECT_FALSE(pressBack()) << "the root of a shown stack has no way back";

        // Escape and Alt+Left come up the responder chain from the screen to its stack.
        for (bool altLeft : { false, true }) {
            navigation->pushViewController(details, false);
            pump();
            EXPECT_TRUE(pressBack(altLeft));
            pump();
            EXPECT_EQ(navigation->topViewController(), home.get())
                << "the keyboard pops a pushed screen; Alt+Left " << altLeft;
        }

        // A presented stack whose screen brings its own Back: a button with no title, drawn by a subview.
        int backs = 0;
        auto recent = std::make_shared<LoggingController>("Recent", log);
        auto back = std::make_shared<Button>(ButtonType::Custom, Rect(8, 0, 80, 50));
        back->addSubview(std::make_shared<View>(Rect(12, 14, 22, 22)));
        back->addAction(
            [&](Control&) {
                ++backs;
                recent->dismissViewController(false);
            },
            ControlEvents::TouchUpInside);
        recent->navigationItem().setLeftBarButtonItem(back);
        auto modal = NavigationController::withRootViewController(recent);
        modal->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
        home->presentViewController(modal, false);
        pump();
        auto& bar = modal->navigationBar();
        EXPECT_EQ(back->frame().size, (Size { 80, NavigationBar::kContentHeight })) << "the button keeps its width";
        EXPECT_GE(back->frame().minY(), bar.bounds().height() - NavigationBar::kContentHeight);
        EXPECT_LE(back->frame().maxY(), bar.bounds().height()) << "the button lies within the bar";
        tapView(*back);
        EXPECT_EQ(backs, 1) << "a tap on the drawn Back reaches it";
        EXPECT_EQ(home->presentedViewController(), nullptr);

        home->presentViewController(modal, false);
        pump();
        EXPECT_TRUE(pressBack());
        pump();
        EXPECT_EQ(backs, 2) << "the keyboard presses the screen's own Back";
        EXPECT_EQ(home->presentedViewController(), nullptr);

        // Without a Back of its own, a presented stack's root is dismissed; one modal in presentation stays.
        auto plain = NavigationController::withRootViewController(std::make_shared<LoggingController>("Plain", log));
        home->presentViewController(plain, false);
        pump();
        EXPECT_TRUE(pressBack());
        pump();
        EXPECT_EQ(home->presentedViewController(), nullptr);
        plain = NavigationController::withRootViewController(std::make_shared<LoggingController>("Held", log));
        plain->setModalInPresentation(true);
        home->presentViewController(plain, false);
        pump();
        EXPECT_FALSE(pressBack());
        EXPECT_EQ(home->presentedViewController(), plain.get());
    }

    // A screen with a way back of its own but no bar, presented over a stack with a pushed screen.
    class FormWithItsOwnCancel : public LoggingController {
    public:
        using LoggingController::LoggingController;
        bool performCancelAction() override
        {
            ++cancels;
            return true;
        }
        int cancels = 0;
    };

    // A form presented without a navigation bar had no way back by keyboard: Escape found the bar
    // of the stack behind it and popped a screen there, out of sight, leaving the form up. Escape
    // goes up the chain of what has the keys: the form, and nothing behind it.
    TEST(NavigationController, TheKeyboardGoesBackOnAFrontScreenWithItsOwnWayBack)
    {
        std::vector<std::string> log;
        auto home = std::make_shared<LoggingController>("Home", log);
        auto details = std::make_shared<LoggingController>("Details", log);
        auto navigation = NavigationController::withRootViewController(home);
        auto window = showRoot(navigation);
        navigation->pushViewController(details, false);
        pump();
        for (auto style : { ModalPresentationStyle::FullScreen, ModalPresentationStyle::OverFullScreen }) {
            auto form = std::make_shared<FormWithItsOwnCancel>("Form", log);
            form->setModalPresentationStyle(style);
            form->setModalInPresentation(true);
            details->presentViewController(form, false);
            pump();
            EXPECT_TRUE(pressBack());
            pump();
            EXPECT_EQ(form->cancels, 1);
            EXPECT_EQ(navigation->topViewController(), details.get()) << "the stack behind stays as it was";
            form->dismissViewController(false);
            pump();
        }
        EXPECT_TRUE(pressBack()) << "with the form gone the stack goes back";
        pump();
        EXPECT_EQ(navigation->topViewController(), home.get());
    }

    // A controller's view parked out of sight (the app keeps its automatic backup's so, empty and
    // beyond the window's right edge) lay in front of the screens and took the keys when nothing
    // had the focus: Escape went nowhere, and digits never reached the amount screen. Keys that
    // nothing focused takes start at the front-most screen in sight.
    TEST(NavigationController, AScreenParkedOutOfSightTakesNoKeys)
    {
        std::vector<std::string> log;
        auto home = std::make_shared<LoggingController>("Home", log);
        auto details = std::make_shared<LoggingController>("Details", log);
        auto navigation = NavigationController::withRootViewController(home);
        auto window = showRoot(navigation);
        auto parked = std::make_shared<FormWithItsOwnCancel>("Parked", log);
        parked->view()->setFrame(Rect(window->bounds().width(), 0, 0, 0));
        window->addSubview(parked->view());
        navigation->pushViewController(details, false);
        pump();
        EXPECT_TRUE(pressBack());
        pump();
        EXPECT_EQ(parked->cancels, 0) << "the parked screen took Escape";
        EXPECT_EQ(navigation->topViewController(), home.get()) << "Escape did not go back";
    }

    class VetoingDelegate : public TabBarControllerDelegate {
    public:
        bool tabBarControllerShouldSelectViewController(TabBarController& tabs, ViewController& controller) override
        {
            asked.push_back(controller.title());
            (void)tabs;
            return controller.title() != "Add";
        }
        void tabBarControllerDidSelectViewController(TabBarController&, ViewController& controller) override
        {
            selected.push_back(controller.title());
        }
        std::vector<std::string> asked;
        std::vector<std::string> selected;
    };

    TEST(TabBarController, TapsAskTheDelegateAndCodeDoesNot)
    {
        std::vector<std::string> log;
        std::vector<std::shared_ptr<ViewController>> tabs;
        for (const char* name : { "Home", "History", "Add", "Reports", "Settings" })
            tabs.push_back(std::make_shared<LoggingController>(name, log));
        auto tabBar = std::make_shared<TabBarController>();
        tabBar->setViewControllers(tabs);
        auto delegate = std::make_shared<VetoingDelegate>();
        tabBar->setDelegate(delegate);
        auto window = showRoot(tabBar);
        EXPECT_EQ(drain(log), "Home:didLoad Home:willAppear Home:didAppear") << "only the selected tab loads";

        tapView(*tabBar->tabBar().itemView(2));
        EXPECT_EQ(join(delegate->asked), "Add");
        EXPECT_EQ(tabBar->selectedIndex(), 0u) << "the vetoed tab is not selected";
        EXPECT_TRUE(delegate->selected.empty());
        EXPECT_EQ(drain(log), "");

        tapView(*tabBar->tabBar().itemView(1));
        EXPECT_EQ(tabBar->selectedIndex(), 1u);
        EXPECT_EQ(join(delegate->selected), "History");
        EXPECT_EQ(
            drain(log), "Home:willDisappear History:didLoad History:willAppear Home:didDisappear History:didAppear");
        EXPECT_FALSE(tabs[0]->viewIfLoaded()->window());
        EXPECT_EQ(tabs[1]->viewIfLoaded()->frame().maxY(), window->bounds().height()) << "under the bar by default";
        tabs[1]->setEdgesForExtendedLayout(RectEdge::Top);
        pump();
        EXPECT_EQ(tabs[1]->viewIfLoaded()->frame().maxY(), tabBar->tabBar().frame().minY());

        delegate->asked.clear();
        tabBar->setSelectedIndex(2);
        tabBar->setSelectedIndex(99);
        EXPECT_TRUE(delegate->asked.empty()) << "selection from code asks nobody";
        EXPECT_EQ(tabBar->selectedIndex(), 2u);
        EXPECT_EQ(drain(log), "History:willDisappear Add:didLoad Add:willAppear History:didDisappear Add:didAppear");
    }

    // A list running under the tab bar scrolls its last row clear of the bar: the wheel's and the
    // keys' end lies a bar's height further on, and a row brought into view lands above the bar; a
    // row of pages keeps its height. A screen that stops above the bar scrolls as before.
    TEST(TabBarController, ContentUnderTheBarScrollsClearOfIt)
    {
        auto screen = std::make_shared<ViewController>();
        auto list = std::make_shared<ScrollView>(screen->view()->bounds());
        list->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
        list->setContentSize({ list->bounds().width(), 2000 });
        list->setContentInset({ 0, 0, 10, 0 });
        screen->view()->addSubview(list);
        auto pages = std::make_shared<ScrollView>();
        pages->setPagingEnabled(true);
        screen->view()->addSubview(pages);
        auto tabBar = std::make_shared<TabBarController>();
        tabBar->setViewControllers({ screen, std::make_shared<ViewController>() });
        auto window = showRoot(tabBar);
        pages->setFrame(screen->view()->bounds());
        pages->setContentSize({ 3 * pages->bounds().width(), pages->bounds().height() });
        pump();

        const Rect bar = tabBar->tabBar().convertRect(tabBar->tabBar().bounds(), nullptr);
        ASSERT_EQ(list->convertRect(list->bounds(), nullptr).maxY(), window->bounds().maxY()) << "under the bar";
        EXPECT_EQ(list->adjustedContentInset().bottom, 10 + bar.height()) << "its own inset and the bar's";
        EXPECT_EQ(list->unobscuredBounds().height(), list->bounds().height() - bar.height());
        list->scrollWheel(0, 100000);
        EXPECT_EQ(list->convertPoint({ 0, 2000 + 10 }, nullptr).y, bar.minY()) << "the content's end at the bar";
        list->setContentOffset({ 0, 0 });
        list->scrollRectToVisible({ 0, 1000, 10, 40 }, false);
        EXPECT_EQ(list->convertRect({ 0, 1000, 10, 40 }, nullptr).maxY(), bar.minY()) << "a row shown above the bar";
        list->scrollRectToVisible({ 0, 100, 10, 40 }, false);
        EXPECT_EQ(list->convertRect({ 0, 100, 10, 40 }, nullptr).minY(), 0) << "and at the top as before";
        EXPECT_EQ(pages->adjustedContentInset().bottom, 0);
        EXPECT_EQ(pages->maximumContentOffset().y, 0) << "a row of pages does not move up and down";

        screen->setEdgesForExtendedLayout(RectEdge::Top);
        pump();
        EXPECT_EQ(list->convertRect(list->bounds(), nullptr).maxY(), bar.minY());
        EXPECT_EQ(list->adjustedContentInset().bottom, 10) << "nothing lies over a screen above the bar";
    }

    // A list running under the navigation bar starts clear of it: its first row rests below the
    // bar, the wheel's and Home's end lies a bar's height above the content, and a row brought
    // into view from below the bar lands under it. A hidden bar and a screen that stops below the
    // bar leave the list as it was.
    TEST(NavigationController, ContentUnderTheBarScrollsClearOfIt)
    {
        auto screen = std::make_shared<ViewController>();
        auto list = std::make_shared<ScrollView>(screen->view()->bounds());
        list->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
        list->setContentSize({ list->bounds().width(), 2000 });
        screen->view()->addSubview(list);
        auto navigation = NavigationController::withRootViewController(screen);
        auto window = showRoot(navigation);
        pump();

        const Rect bar = navigation->navigationBar().convertRect(navigation->navigationBar().bounds(), nullptr);
        ASSERT_GT(bar.height(), 0);
        ASSERT_EQ(list->convertRect(list->bounds(), nullptr).minY(), window->bounds().minY()) << "under the bar";
        EXPECT_EQ(list->adjustedContentInset().top, bar.maxY()) << "the strip the bar lies over";
        EXPECT_EQ(list->unobscuredBounds().minY() - list->bounds().minY(), bar.maxY());
        list->scrollWheel(0, -100000);
        EXPECT_EQ(list->convertPoint({ 0, 0 }, nullptr).y, bar.maxY()) << "the content's top rests below the bar";
        list->setContentOffset({ 0, 1000 });
        list->scrollRectToVisible({ 0, 900, 10, 40 }, false);
        EXPECT_EQ(list->convertRect({ 0, 900, 10, 40 }, nullptr).minY(), bar.maxY()) << "a row shown below the bar";

        navigation->setNavigationBarHidden(true, false);
        pump();
        EXPECT_EQ(list->adjustedContentInset().top, 0) << "no bar lies over the list";
        navigation->setNavigationBarHidden(false, false);
        screen->setEdgesForExtendedLayout(RectEdge::Bottom);
        navigation->view()->setNeedsLayout();
        pump();
        EXPECT_EQ(list->convertRect(list->bounds(), nullptr).minY(), bar.maxY()) << "below the bar";
        EXPECT_EQ(list->adjustedContentInset().top, 0) << "nothing lies over a screen below the bar";
    }

    TEST(TabBarController, ItemColoursFollowTheAppearanceAndRenderingMode)
    {
        auto tabBar = std::make_shared<TabBarController>();
        TabBarAppearance look;
        look.normalItemColor = Color::withWhite(0.4);
        look.selectedItemColor = Color::red();
        tabBar->tabBar().setStandardAppearance(look);
        EXPECT_EQ(tabBar->tabBar().itemColor(false), Color::withWhite(0.4));
        EXPECT_EQ(tabBar->tabBar().itemColor(true), Color::red());
        tabBar->tabBar().setStandardAppearance({});
        EXPECT_EQ(tabBar->tabBar().itemColor(true), tabBar->tabBar().tintColor()) << "unset: the tint colour";
    }

    struct PresentationCase {
        const char* device;
        ModalPresentationStyle style;
        bool covers; // the presenter disappears and the presented view fills the window
    };

    TEST(ViewController, PresentationStylesOnPhoneAndTablet)
    {
        const PresentationCase cases[] = {
            { "iPhone 6", ModalPresentationStyle::FullScreen, true },
            { "iPhone 6", ModalPresentationStyle::PageSheet, true },
            { "iPhone 6", ModalPresentationStyle::FormSheet, true },
            { "iPhone 6", ModalPresentationStyle::OverFullScreen, false },
            { "iPad", ModalPresentationStyle::FullScreen, true },
            { "iPad", ModalPresentationStyle::PageSheet, false },
            { "iPad", ModalPresentationStyle::FormSheet, false },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.device) + " style " + std::to_string(int(c.style)));
            Screen::main().reset();
            Screen::main().setDevice(*Screen::deviceNamed(c.device));
            std::vector<std::string> log;
            auto root = std::make_shared<LoggingController>("Root", log);
            auto modal = std::make_shared<LoggingController>("Modal", log);
            modal->setModalPresentationStyle(c.style);
            auto window = showRoot(root);
            drain(log);

            bool completed = false;
            root->presentViewController(modal, true, [&] { completed = true; });
            pump();
            EXPECT_TRUE(completed);
            EXPECT_EQ(root->presentedViewController(), modal.get());
            EXPECT_EQ(modal->presentingViewController(), root.get());
            EXPECT_EQ(drain(log),
                c.covers ? "Modal:didLoad Root:willDisappear Modal:willAppear Root:didDisappear Modal:didAppear"
                         : "Modal:didLoad Modal:willAppear Modal:didAppear");
            Rect frame = modal->viewIfLoaded()->convertRect(modal->viewIfLoaded()->bounds(), nullptr);
            bool fills = frame == window->bounds();
            bool card = c.style == ModalPresentationStyle::PageSheet || c.style == ModalPresentationStyle::FormSheet;
            EXPECT_EQ(fills, !(card && std::string(c.device) == "iPad")) << "cards are centred on a tablet";
            if (!fills) {
                EXPECT_NEAR(frame.midX(), window->bounds().midX(), 0.5);
            }

            completed = false;
            modal->dismissViewController(true, [&] { completed = true; });
            pump();
            EXPECT_TRUE(completed);
            EXPECT_EQ(root->presentedViewController(), nullptr);
            EXPECT_FALSE(modal->viewIfLoaded()->window());
            EXPECT_EQ(drain(log),
                c.covers ? "Modal:willDisappear Root:willAppear Modal:didDisappear Root:didAppear"
                         : "Modal:willDisappear Modal:didDisappear");
        }
    }

    TEST(ViewController, PresentationIsRefusedWhenBusyOrOffScreen)
    {
        std::vector<std::string> log;
        auto root = std::make_shared<LoggingController>("Root", log);
        auto first = std::make_shared<LoggingController>("First", log);
        auto second = std::make_shared<LoggingController>("Second", log);
        bool secondShown = false;

        // Not in a window: nothing happens and the completion never runs.
        root->presentViewController(first, false, [&] { secondShown = true; });
        EXPECT_EQ(root->presentedViewController(), nullptr);

        auto window = showRoot(root);
        root->presentViewController(first, false);
        root->presentViewController(second, false, [&] { secondShown = true; });
        pump();
        EXPECT_EQ(root->presentedViewController(), first.get());
        EXPECT_FALSE(secondShown);

        // A presented controller presents in turn; dismissing from the root takes both away.
        first->presentViewController(second, false);
        pump();
        EXPECT_EQ(second->presentingViewController(), first.get());
        drain(log);
        root->dismissViewController(false);
        pump();
        EXPECT_EQ(drain(log), "Second:willDisappear Root:willAppear Second:didDisappear Root:didAppear");
        EXPECT_FALSE(first->viewIfLoaded()->window());
        EXPECT_FALSE(second->viewIfLoaded()->window());
        EXPECT_EQ(first->presentedViewController(), nullptr);
    }

    TEST(ViewController, CardBackdropTapDismissesUnlessModalInPresentation)
    {
        Screen::main().setDevice(*Screen::deviceNamed("iPad"));
        std::vector<std::string> log;
        auto root = std::make_shared<LoggingController>("Root", log);
        auto window = showRoot(root);
        for (bool modal : { true, false }) {
            auto sheet = std::make_shared<LoggingController>("Sheet", log);
            sheet->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
            sheet->setModalInPresentation(modal);
            root->presentViewController(sheet, false);
            pump();
            testing::tapAt({ 5, 5 });
            pump();
            EXPECT_EQ(root->presentedViewController() != nullptr, modal) << (modal ? "modal" : "not modal");
            root->dismissViewController(false);
            pump();
        }
    }

    // A touch inside a card that no view of the card took used to reach the backdrop through the
    // responder chain and dismiss the card: a tap on a card's blank space closed it. Only a touch
    // that begins and ends on the backdrop, outside the card, dismisses.
    TEST(ViewController, CardStaysForTouchesThatBeginOrEndInsideIt)
    {
        Screen::main().setDevice(*Screen::deviceNamed("iPad"));
        std::vector<std::string> log;
        auto root = std::make_shared<LoggingController>("Root", log);
        auto window = showRoot(root);
        struct Case {
            const char* name;
            bool beginsInside;
            bool endsInside;
            bool dismisses;
        };
        const Case cases[] = {
            { "tap on the card's blank space", true, true, false },
            { "drag from the card out onto the backdrop", true, false, false },
            { "drag from the backdrop into the card", false, true, false },
            { "tap on the backdrop", false, false, true },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            auto sheet = std::make_shared<LoggingController>("Sheet", log);
            sheet->setModalPresentationStyle(ModalPresentationStyle::PageSheet);
            root->presentViewController(sheet, false);
            pump();
            Rect card = sheet->viewIfLoaded()->convertRect(sheet->viewIfLoaded()->bounds(), nullptr);
            ASSERT_NE(card, window->bounds());
            const Point inside = card.center();
            const Point outside { card.midX(), card.minY() / 2 };
            ASSERT_FALSE(card.contains(outside));
            testing::touchAt(TouchPhase::Began, c.beginsInside ? inside : outside);
            testing::touchAt(TouchPhase::Moved, c.endsInside ? inside : outside);
            testing::touchAt(TouchPhase::Ended, c.endsInside ? inside : outside);
            pump();
            EXPECT_EQ(root->presentedViewController() == nullptr, c.dismisses);
            root->dismissViewController(false);
            pump();
        }
    }

    TEST(AlertController, ShowsAboveEverythingAndRunsOneHandlerPerTap)
    {
        std::vector<std::string> log;
        auto root = std::make_shared<LoggingController>("Root", log);
        auto window = showRoot(root);
        auto modal = std::make_shared<LoggingController>("Modal", log);
        root->presentViewController(modal, false);
        pump();

        std::vector<std::string> handled;
        auto alert = AlertController::alertControllerWithTitle("", "Restore?", AlertControllerStyle::Alert);
        alert->addAction(AlertAction::actionWithTitle(
            "Yes", AlertActionStyle::Default, [&](AlertAction& action) { handled.push_back(action.title()); }));
        alert->addAction(AlertAction::actionWithTitle(
            "No", AlertActionStyle::Cancel, [&](AlertAction& action) { handled.push_back(action.title()); }));
        alert->show();
        pump();
        ASSERT_NE(alert->alertWindow(), nullptr);
        EXPECT_GT(alert->alertWindow()->windowLevel(), window->windowLevel());
        EXPECT_EQ(Screen::main().windows().back().get(), alert->alertWindow());
        EXPECT_EQ(Screen::main().keyWindow(), alert->alertWindow());

        // Cancel sits on the left of a pair. Two quick taps: the second lands during the dismissal.
        View* yes = nullptr;
        View* no = nullptr;
        std::vector<View*> stack { alert->viewIfLoaded() };
        while (!stack.empty()) {
            View* view = stack.back();
            stack.pop_back();
            if (view->accessibilityLabel() == "Yes")
                yes = view;
            if (view->accessibilityLabel() == "No")
                no = view;
            for (auto& subview : view->subviews())
                stack.push_back(subview.get());
        }
        ASSERT_TRUE(yes && no);
        EXPECT_LT(no->convertPoint({ 0, 0 }, nullptr).x, yes->convertPoint({ 0, 0 }, nullptr).x);
        Point point = yes->convertPoint(yes->bounds().center(), nullptr);
        testing::tapAt(point);
        testing::tapAt(point);
        pump();
        EXPECT_EQ(join(handled), "Yes");
        EXPECT_EQ(alert->alertWindow(), nullptr);
        EXPECT_EQ(Screen::main().windows().size(), 1u) << "the alert's window is gone";
        EXPECT_EQ(root->presentedViewController(), modal.get()) << "the modal underneath stays";
    }

    // Two buttons always shared a row, so "Delete Both Sides" was cut in its half. A pair whose
    // titles do not fit their halves goes into a column, each title whole, Cancel last; short
    // titles still share a row.
    TEST(AlertController, ButtonTitlesThatDoNotFitAHalfGoInAColumn)
    {
        auto root = std::make_shared<ViewController>();
        auto window = showRoot(root);
        struct Case {
            const char* title;
            const char* cancelTitle;
            bool sideBySide;
        };
        for (const auto& c : { Case { "Delete Both Sides", "Cancel", false }, Case { "Ok", "Cancel", true },
                 Case { "Discard", "Keep Editing", true } }) {
            auto alert
                = AlertController::alertControllerWithTitle("Alert", "Delete both?", AlertControllerStyle::Alert);
            alert->addAction(AlertAction::actionWithTitle(c.title, AlertActionStyle::Destructive));
            alert->addAction(AlertAction::actionWithTitle(c.cancelTitle, AlertActionStyle::Cancel));
            alert->show();
            pump();
            detail::TitleButton* action = nullptr;
            detail::TitleButton* cancel = nullptr;
            std::vector<View*> stack { alert->viewIfLoaded() };
            while (!stack.empty()) {
                View* view = stack.back();
                stack.pop_back();
                if (auto* button = dynamic_cast<detail::TitleButton*>(view)) {
                    if (button->title() == c.title)
                        action = button;
                    if (button->title() == c.cancelTitle)
                        cancel = button;
                }
                for (auto& subview : view->subviews())
                    stack.push_back(subview.get());
            }
            ASSERT_TRUE(action && cancel) << c.title;
            for (auto* button : { action, cancel }) {
                EXPECT_LE(button->sizeThatFits({ 1e6, 44 }).width, button->bounds().width() - 8)
                    << button->title() << " is cut";
            }
            auto actionAt = action->convertPoint({ 0, 0 }, nullptr);
            auto cancelAt = cancel->convertPoint({ 0, 0 }, nullptr);
            if (c.sideBySide) {
                EXPECT_EQ(actionAt.y, cancelAt.y) << c.title;
                EXPECT_LT(cancelAt.x, actionAt.x) << c.title;
            } else {
                EXPECT_EQ(actionAt.x, cancelAt.x) << c.title;
                EXPECT_LT(actionAt.y, cancelAt.y) << c.title << ": Cancel goes last in a column";
            }
            testing::tapAt(cancel->convertPoint(cancel->bounds().center(), nullptr));
            pump();
            EXPECT_EQ(alert->alertWindow(), nullptr) << c.title;
        }
    }

    // An app lock's shield window stays above alerts shown after it; they go above everything else.
    TEST(AlertController, StaysBeneathAShieldWindow)
    {
        std::vector<std::string> log;
        auto window = showRoot(std::make_shared<LoggingController>("Root", log));
        auto shield = std::make_shared<Window>();
        shield->setWindowLevel(kWindowLevelShield);
        shield->makeKeyAndVisible();
        pump();

        auto alert = AlertController::alertControllerWithTitle("", "Saved", AlertControllerStyle::Alert);
        alert->addAction(AlertAction::actionWithTitle("Ok", AlertActionStyle::Default));
        alert->show();
        pump();
        ASSERT_NE(alert->alertWindow(), nullptr);
        EXPECT_GT(alert->alertWindow()->windowLevel(), window->windowLevel());
        EXPECT_LT(alert->alertWindow()->windowLevel(), kWindowLevelShield);
        EXPECT_EQ(Screen::main().windows().back().get(), shield.get());
        EXPECT_EQ(Screen::main().keyWindow(), shield.get()) << "the keyboard stays with the shield";
        shield->setHidden(true);
        pump();

        // Answered once the shield has gone.
        View* ok = nullptr;
        std::vector<View*> stack { alert->viewIfLoaded() };
        while (!stack.empty() && !ok) {
            View* view = stack.back();
            stack.pop_back();
            if (view->accessibilityLabel() == "Ok" && dynamic_cast<Control*>(view))
                ok = view;
            for (auto& subview : view->subviews())
                stack.push_back(subview.get());
        }
        ASSERT_TRUE(ok);
        testing::tapAt(ok->convertPoint(ok->bounds().center(), nullptr));
        pump();
        EXPECT_EQ(alert->alertWindow(), nullptr);
    }

    // An alert asking for a name: the field sits between the message and the buttons, takes the
    // keyboard when the alert appears, and the action's handler reads what was typed.
    TEST(AlertController, TextFieldsAreConfiguredShownAndReadByTheHandler)
    {
        std::vector<std::string> log;
        auto root = std::make_shared<LoggingController>("Root", log);
        auto window = showRoot(root);

        auto alert
            = AlertController::alertControllerWithTitle("New category", "Enter a name", AlertControllerStyle::Alert);
        alert->addTextFieldWithConfigurationHandler([](TextField& field) { field.setPlaceholder("Name"); });
        alert->addTextFieldWithConfigurationHandler();
        std::string saved;
        alert->addAction(AlertAction::actionWithTitle("Save", AlertActionStyle::Default,
            [&](AlertAction&) { saved = alert->textFields()[0]->text() + "|" + alert->textFields()[1]->text(); }));
        ASSERT_EQ(alert->textFields().size(), 2u);
        EXPECT_EQ(alert->textFields()[0]->placeholder(), "Name") << "configured at once";

        alert->show();
        pump();
        auto& name = *alert->textFields()[0];
        auto& note = *alert->textFields()[1];
        ASSERT_EQ(name.window(), alert->alertWindow());
        EXPECT_TRUE(name.isFirstResponder());
        View* save = nullptr;
        for (auto& subview : name.superview()->subviews()) {
            if (subview->accessibilityLabel() == "Save")
                save = subview.get();
        }
        ASSERT_TRUE(save);
        EXPECT_GT(name.frame().height(), 0);
        EXPECT_GE(note.frame().y(), name.frame().maxY()) << "fields stack in the order they were added";
        EXPECT_GE(save->frame().y(), note.frame().maxY()) << "the buttons come after the fields";

        name.setText("Rent");
        note.setText("monthly");
        testing::tapAt(save->convertPoint(save->bounds().center(), nullptr));
        pump();
        EXPECT_EQ(saved, "Rent|monthly");
        EXPECT_EQ(alert->alertWindow(), nullptr);
    }

    TEST(Appearance, DefaultsApplyToBarsMadeAfterwards)
    {
        NavigationBar before;
        Appearance::navigationBar().barTintColor = Color::red();
        Appearance::navigationBar().translucent = false;
        Appearance::navigationBar().titleTextAttributes.color = Color::blue();
        NavigationBar after;
        EXPECT_EQ(after.barTintColor(), Color::red());
        EXPECT_FALSE(after.isTranslucent());
        EXPECT_EQ(after.titleTextAttributes().color, Color::blue());
        EXPECT_EQ(before.barTintColor(), std::nullopt) << "an existing bar keeps its look";
        EXPECT_TRUE(before.isTranslucent());
    }

    TEST(SplitViewController, ColumnsAndReplaceableDetail)
    {
        Screen::main().setDevice(*Screen::deviceNamed("iPad"));
        std::vector<std::string> log;
        auto menu = std::make_shared<LoggingController>("Menu", log);
        auto home = std::make_shared<LoggingController>("Home", log);
        auto split = std::make_shared<SplitViewController>();
        split->setMaximumPrimaryColumnWidth(256);
        split->setViewControllers({ menu, home });
        auto window = showRoot(split);
        EXPECT_EQ(
            drain(log), "Menu:didLoad Home:didLoad Menu:willAppear Home:willAppear Menu:didAppear Home:didAppear");
        EXPECT_EQ(menu->viewIfLoaded()->frame(), Rect(0, 0, 256, window->bounds().height()));
        EXPECT_EQ(home->viewIfLoaded()->frame().x(), 256.5);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(home->isVisible());

        auto reports = std::make_shared<LoggingController>("Reports", log);
        split->showDetailViewController(reports);
        pump();
        EXPECT_EQ(
            drain(log), "Home:willDisappear Reports:didLoad Reports:willAppear Home:didDisappear Reports:didAppear");
        EXPECT_EQ(home->parentViewController(), nullptr);
        EXPECT_EQ(reports->viewIfLoaded()->frame().x(), 256.5);

        split->setMaximumPrimaryColumnWidth(1000);
        pump();
        EXPECT_EQ(menu->viewIfLoaded()->frame().width(), std::floor(window->bounds().width() * 0.4));
    }

    // What a screen builds in viewDidLoad from its bounds fits where its container shows it: the
    // view has its column's (and, in a navigation controller, the room below the bar's) size
    // before viewDidLoad, for the first screens as for one pushed or shown later.
    TEST(SplitViewController, ChildViewsHaveTheirPlacesSizeWhenTheyLoad)
    {
        Screen::main().setDevice(*Screen::deviceNamed("iPad"));
        class Sizing : public ViewController {
        public:
            explicit Sizing(std::vector<std::string>& log, std::string name)
                : log_(log)
                , name_(std::move(name))
            {
            }
            void viewDidLoad() override
            {
                const auto size = view()->bounds().size;
                log_.push_back(name_ + " " + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
            }

        private:
            std::vector<std::string>& log_;
            std::string name_;
        };
        std::vector<std::string> log;
        auto menu = std::make_shared<Sizing>(log, "menu");
        auto first = std::make_shared<Sizing>(log, "first");
        auto split = std::make_shared<SplitViewController>();
        split->setMaximumPrimaryColumnWidth(256);
        split->setViewControllers({ menu, NavigationController::withRootViewController(first) });
        auto window = showRoot(split);
        const int height = int(window->bounds().height());
        const int pane = int(window->bounds().width() - 256.5);
        auto pushed = std::make_shared<Sizing>(log, "pushed");
        dynamic_cast<NavigationController*>(split->detailViewController())->pushViewController(pushed, false);
        pump();
        auto later = std::make_shared<Sizing>(log, "later");
        split->showDetailViewController(NavigationController::withRootViewController(later));
        pump();
        const auto size = [](int width, int tall) { return std::to_string(width) + "x" + std::to_string(tall); };
        // The bar is translucent: the screens run under it and take the pane's whole height.
        EXPECT_EQ(join(log),
            "menu " + size(256, height) + " first " + size(pane, height) + " pushed " + size(pane, height) + " later "
                + size(pane, height));
    }

} // namespace
} // namespace ui
