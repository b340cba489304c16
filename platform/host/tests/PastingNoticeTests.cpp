// The notice a slow paste shows over the screen, on a phone and a tablet, in light and dark alert
// colours: within the window, in the middle of its foot, its text whole.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"
#include "platform/host/Driver.h"
#include "platform/host/detail/PastingNotice.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {

TEST(PastingNotice, SitsWholeAtTheFootOfTheWindowInTheAlertsColours)
{
    struct Look {
        const char* name;
        ui::Color card;
        ui::Color text;
        ui::Color screen;
    } looks[] = {
        { "light", ui::Color::white(), ui::Color::fromRGBA8(51, 51, 51), ui::Color::fromRGBA8(240, 240, 240) },
        { "dark", ui::Color::fromRGBA8(44, 44, 46), ui::Color::fromRGBA8(235, 235, 235), ui::Color::black() },
    };
    for (const char* device : { "iPhone 6", "iPad" }) {
        for (const auto& look : looks) {
            const std::string name = std::string(device) + ", " + look.name;
            ui::Appearance::alert().backgroundColor = look.card;
            ui::Appearance::alert().textColor = look.text;
            host::Driver driver(device, 2);
            auto screen = std::make_shared<ui::View>();
            screen->setBackgroundColor(look.screen);
            auto window = driver.showInWindow(screen);
            auto notice = std::make_shared<host::detail::PastingNotice>();
            notice->place(window->bounds());
            window->addSubview(notice);
            driver.pumpUntilIdle();

            const ui::Rect frame = notice->frame();
            const ui::Rect bounds = window->bounds();
            EXPECT_TRUE(bounds.contains(frame)) << name;
            EXPECT_NEAR(frame.midX(), bounds.midX(), 0.5) << name << ": not in the middle";
            EXPECT_GT(frame.minY(), bounds.midY()) << name << ": not at the foot";
            ASSERT_EQ(notice->subviews().size(), 1u);
            auto* label = dynamic_cast<ui::Label*>(notice->subviews()[0].get());
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), "Pasting… Press Esc to cancel.");
            EXPECT_LE(label->sizeThatFits({ 10000, 100 }).width, label->frame().width() + 0.5)
                << name << ": the text is cut";
            EXPECT_TRUE(frame.contains(label->frame().offsetBy(frame.minX(), frame.minY()))) << name;

            auto picture = driver.render();
            // Inside the card, left of the text: the card's colour.
            const ui::Point inside { frame.minX() + 6, frame.midY() };
            EXPECT_EQ(picture.colorAt(inside).hexString(), look.card.hexString()) << name;
            std::string file = std::string("pasting-notice-") + (std::string(device) == "iPad" ? "tablet" : "phone")
                + "-" + look.name + ".png";
            auto status = driver.snapshot(file);
            EXPECT_TRUE(status) << status.message();
        }
    }
    ui::Appearance::alert().backgroundColor.reset();
    ui::Appearance::alert().textColor.reset();
}

} // namespace
