// The ring goes only round what can be shown: a stop hidden, inside a hidden or transparent view,
// or covered by a panel laid over it is no stop and draws no ring; a panel with stops of its own
// laid over the focus takes it, and gives it back when it goes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

// A named namespace around the tests too: the host tests build as one unity file.
namespace ringonshownstopstest {

std::shared_ptr<ui::Button> button(const std::string& title, const ui::Rect& frame)
{
    auto made = ui::Button::buttonWithType(ui::ButtonType::System);
    made->setTitle(title);
    made->setFrame(frame);
    return made;
}

// A card with Send at its foot and Back above it, as an export card has.
class CardScreen : public ui::ViewController {
public:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(ui::Color::white());
        back = button("Back", { 20, 40, 100, 40 });
        view()->addSubview(back);
        card = std::make_shared<ui::View>(ui::Rect(20, 150, 335, 300));
        card->setBackgroundColor(ui::Color::white());
        send = button("Send", { 20, 220, 295, 50 });
        card->addSubview(send);
        view()->addSubview(card);
    }

    std::shared_ptr<ui::Button> back;
    std::shared_ptr<ui::View> card;
    std::shared_ptr<ui::Button> send;
};

class RingOnShownStops : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Screen::main().reset();
        driver = std::make_unique<host::Driver>("iPhone 6", 1);
        screen = std::make_shared<CardScreen>();
        window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, screen);
        window->makeKeyAndVisible();
        driver->pumpUntilIdle();
    }

    ui::KeyboardFocus& focus() { return window->keyboardFocus(); }
    std::string ringed()
    {
        auto* focused = focus().focusedView();
        return focused ? focused->focusName() : "(none)";
    }
    bool inChain(const ui::View& view)
    {
        for (auto* stop : focus().chain()) {
            if (stop == &view)
                return true;
        }
        return false;
    }
    // Where the ring is drawn, or "(none)".
    std::optional<ui::Rect> ringArea()
    {
        driver->pumpUntilIdle();
        return focus().ringArea();
    }
    // Whether a ring is drawn, and only round `view`.
    bool ringIsRound(const ui::View& view)
    {
        auto area = ringArea();
        const ui::Rect frame = view.convertRect(view.bounds(), nullptr).insetBy(-8, -8);
        return area && frame.contains(*area);
    }

    std::unique_ptr<host::Driver> driver;
    std::shared_ptr<CardScreen> screen;
    std::shared_ptr<ui::Window> window;
};

// A panel laid over the card that had the ring (a message shown over an export card) left the
// ring drawn as an empty box over the panel, round the Send button under it, and Enter pressed
// that hidden button. Now what covers the focus takes it where it has stops, and what cannot be
// shown draws no ring and is no stop.
TEST_F(RingOnShownStops, AStopThatCannotBeShownHoldsNoRing)
{
    struct Case {
        const char* name;
        // Makes Send unshowable; answers what then should have the ring ("" for no ring at all).
        std::function<std::string(CardScreen&)> hide;
        std::function<void(CardScreen&)> undo;
    };
    std::shared_ptr<ui::View> panel;
    const Case cases[] = {
        { "the card hidden",
            [](CardScreen& s) {
                s.card->setHidden(true);
                return std::string("Back");
            },
            [](CardScreen& s) { s.card->setHidden(false); } },
        { "the card transparent",
            [](CardScreen& s) {
                s.card->setAlpha(0);
                return std::string();
            },
            [](CardScreen& s) { s.card->setAlpha(1); } },
        { "a panel with a Close laid over the card",
            [&panel](CardScreen& s) {
                panel = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
                panel->setBackgroundColor(ui::Color::white());
                panel->addSubview(button("Close", { 20, 30, 100, 40 }));
                s.view()->addSubview(panel);
                return std::string("Close");
            },
            [&panel](CardScreen&) { panel->removeFromSuperview(); } },
        { "a panel with nothing to press laid over the card",
            [&panel](CardScreen& s) {
                panel = std::make_shared<ui::View>(ui::Rect(0, 100, 375, 400));
                panel->setBackgroundColor(ui::Color::white());
                s.view()->addSubview(panel);
                return std::string();
            },
            [&panel](CardScreen&) { panel->removeFromSuperview(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(focus().focus(*screen->send));
        ASSERT_TRUE(ringIsRound(*screen->send));

        const std::string next = c.hide(*screen);
        driver->pumpUntilIdle();
        EXPECT_FALSE(inChain(*screen->send)) << "Send is a stop while it cannot be shown";
        if (next.empty()) {
            EXPECT_FALSE(ringArea()) << "a ring is drawn round " << ringed();
        } else {
            EXPECT_EQ(ringed(), next);
            ASSERT_TRUE(focus().focusedView());
            EXPECT_TRUE(ringIsRound(*focus().focusedView())) << "no ring round " << ringed();
        }

        // Shown again (the panel gone), Send is a stop; what covered it gives the ring back.
        c.undo(*screen);
        driver->pumpUntilIdle();
        EXPECT_TRUE(inChain(*screen->send));
        if (next != "Back") {
            EXPECT_EQ(ringed(), "Send");
            EXPECT_TRUE(ringIsRound(*screen->send));
        }
    }
}

} // namespace ringonshownstopstest
