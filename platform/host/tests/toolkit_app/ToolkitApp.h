#pragma once

// A small app built only from the toolkit, for the headless test and the desktop test: five tabs
// (the middle one is vetoed and opens a full-screen modal instead), a navigation stack on the
// first tab, an alert over the modal and a popup laid over the window. Everything it hears is
// written to `log` as "Name:event" ("Home:willAppear", "app:launch", "tab:2 vetoed", ...).

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace toolkit_app {

using Log = std::vector<std::string>;

// A button that draws its title; found by tests through its accessibility label.
class TextButton : public ui::Control {
public:
    TextButton(const ui::Rect& frame, std::string title, std::function<void()> action)
        : ui::Control(frame)
        , title_(std::move(title))
    {
        setBackgroundColor(ui::Color::fromRGBA8(0, 122, 255));
        layer().setCornerRadius(8);
        addAction([action = std::move(action)](ui::Control&) { action(); }, ui::ControlEvents::TouchUpInside);
    }
    std::string accessibilityLabel() const override { return title_; }
    void draw(gfx::Context& context, const ui::Rect&) override
    {
        gfx::TextStyle style;
        style.font = ui::Font::systemFontOfSize(17).description();
        style.color = ui::Color::white();
        style.alignment = gfx::TextAlignment::Center;
        context.drawText(title_, bounds().insetBy(4, 10), style);
    }

private:
    std::string title_;
};

class Screen : public ui::ViewController {
public:
    Screen(std::string name, Log& log, ui::Color colour)
        : name_(std::move(name))
        , log_(log)
        , colour_(colour)
    {
        setTitle(name_);
    }
    void viewDidLoad() override { view()->setBackgroundColor(colour_); }
    void viewWillAppear(bool) override { log_.push_back(name_ + ":willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ":didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ":willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ":didDisappear"); }

    void addButton(double y, std::string title, std::function<void()> action)
    {
        double width = ui::Screen::main().bounds().width() - 80;
        view()->addSubview(
            std::make_shared<TextButton>(ui::Rect(40, y, width, 44), std::move(title), std::move(action)));
    }

protected:
    std::string name_;
    Log& log_;
    ui::Color colour_;
};

// A view over the whole window with a card in the middle: it takes every touch, so nothing
// below it reacts until it is dismissed.
inline std::shared_ptr<ui::View> makePopup(ui::Window& window, Log& log)
{
    auto backdrop = std::make_shared<ui::View>(window.bounds());
    backdrop->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    backdrop->setAccessibilityIdentifier("popup");
    auto card = std::make_shared<ui::View>(
        ui::Rect(30, window.bounds().height() / 2 - 80, window.bounds().width() - 60, 160));
    card->setBackgroundColor(ui::Color::white());
    card->layer().setCornerRadius(12);
    backdrop->addSubview(card);
    std::weak_ptr<ui::View> weakBackdrop = backdrop;
    card->addSubview(std::make_shared<TextButton>(
        ui::Rect(20, 58, card->bounds().width() - 40, 44), "Dismiss", [weakBackdrop, &log] {
            log.push_back("popup:dismissed");
            if (auto view = weakBackdrop.lock())
                view->removeFromSuperview();
        }));
    return backdrop;
}

class App : public ui::ApplicationDelegate,
            public ui::TabBarControllerDelegate,
            public std::enable_shared_from_this<App> {
public:
    explicit App(Log& log)
        : log_(log)
    {
    }

    bool applicationDidFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions&) override
    {
        log_.push_back("app:launch");
        window = std::make_shared<ui::Window>();
        window->setBackgroundColor(ui::Color::white());
        tabs = std::make_shared<ui::TabBarController>();
        tabs->setDelegate(weak_from_this());

        home = std::make_shared<Screen>("Home", log_, ui::Color::fromRGBA8(236, 240, 241));
        auto navigation = ui::NavigationController::withRootViewController(home);
        home->addButton(120, "Open detail", [this] {
            auto detail = std::make_shared<Screen>("Detail", log_, ui::Color::fromRGBA8(253, 235, 208));
            home->navigationController()->pushViewController(detail, true);
        });
        home->addButton(180, "Show popup", [this] {
            popup = makePopup(*window, log_);
            window->addSubview(popup);
        });
        home->addButton(240, "Count", [this] { log_.push_back("home:count"); });

        std::vector<std::shared_ptr<ui::ViewController>> controllers { navigation };
        const char* names[] = { "History", "", "Reports", "Settings" };
        const ui::Color colours[] = { ui::Color::fromRGBA8(214, 234, 248), ui::Color::white(),
            ui::Color::fromRGBA8(213, 245, 227), ui::Color::fromRGBA8(245, 238, 248) };
        for (int i = 0; i < 4; ++i)
            controllers.push_back(std::make_shared<Screen>(names[i][0] ? names[i] : "Add", log_, colours[i]));
        controllers[2]->tabBarItem().setTitle("");
        navigation->tabBarItem().setTitle("Home");
        tabs->setViewControllers(controllers);

        ui::setRootViewController(*window, tabs);
        window->makeKeyAndVisible();
        return true;
    }
    void applicationDidBecomeActive(ui::Application&) override { log_.push_back("app:active"); }
    void applicationWillResignActive(ui::Application&) override { log_.push_back("app:resign"); }
    void applicationDidEnterBackground(ui::Application&) override { log_.push_back("app:background"); }
    void applicationWillEnterForeground(ui::Application&) override { log_.push_back("app:foreground"); }
    void applicationWillTerminate(ui::Application&) override { log_.push_back("app:terminate"); }

    bool tabBarControllerShouldSelectViewController(ui::TabBarController& controller, ui::ViewController& tab) override
    {
        if (&tab != controller.viewControllers()[2].get())
            return true;
        log_.push_back("tab:2 vetoed");
        openModal();
        return false;
    }
    void tabBarControllerDidSelectViewController(ui::TabBarController& controller, ui::ViewController&) override
    {
        log_.push_back("tab:" + std::to_string(*controller.selectedIndex()) + " selected");
    }

    void openModal()
    {
        modal = std::make_shared<Screen>("Modal", log_, ui::Color::fromRGBA8(250, 219, 216));
        modal->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
        modal->setModalInPresentation(true);
        modal->loadViewIfNeeded();
        modal->addButton(120, "Show alert", [this] {
            auto alert = ui::AlertController::alertControllerWithTitle(
                "Alert", "Over the modal", ui::AlertControllerStyle::Alert);
            alert->addAction(ui::AlertAction::actionWithTitle(
                "OK", ui::AlertActionStyle::Default, [this](ui::AlertAction&) { log_.push_back("alert:OK"); }));
            alert->show();
        });
        modal->addButton(180, "Close", [this] { modal->dismissViewController(true); });
        tabs->presentViewController(modal, true);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TabBarController> tabs;
    std::shared_ptr<Screen> home;
    std::shared_ptr<Screen> modal;
    std::shared_ptr<ui::View> popup;

private:
    Log& log_;
};

} // namespace toolkit_app
