#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/host/Driver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"
#include "interface/ConfirmAlert.h"
#include "interface/CustomThemes.h"

namespace {

// The alert's buttons as "title (style)", in the order they were declared.
std::string buttonsOf(const ui::AlertController& alert)
{
    std::string text;
    for (const auto& action : alert.actions()) {
        if (!text.empty())
            text += ", ";
        const char* style = action->style() == ui::AlertActionStyle::Cancel ? "cancel"
            : action->style() == ui::AlertActionStyle::Destructive          ? "destructive"
                                                                            : "default";
        text += action->title() + " (" + style + ")";
    }
    return text;
}

struct AlertScreen {
    host::Driver driver { "iPhone 6", 1 };
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();

    AlertScreen()
    {
        ui::setRootViewController(*window, root);
        window->makeKeyAndVisible();
        driver.pumpUntilIdle();
    }
    ~AlertScreen() { ui::Screen::main().reset(); }
};

// Each answer, from an alert shown on its own or presented by a screen, runs its own handler
// once, after the alert has gone, and no other.
TEST(ConfirmAlert, EachAnswerRunsItsOwnHandlerOnceTheAlertHasGone)
{
    struct Case {
        const char* name;
        bool presented;
        const char* tapped;
        const char* expected; // the handlers that ran
    };
    const Case cases[] = {
        { "go ahead, shown", false, "Delete", "confirmed;" },
        { "go ahead, presented", true, "Delete", "confirmed;" },
        { "back out, shown", false, "Keep", "cancelled;" },
        { "back out, presented", true, "Keep", "cancelled;" },
        { "another answer", false, "Archive", "archived;" },
    };
    for (const auto& c : cases) {
        AlertScreen screen;
        std::string ran;
        ConfirmAlert::Question question { .title = "Title",
            .message = "The question?",
            .goAhead = "Delete",
            .confirmed = [&ran] { ran += "confirmed;"; },
            .tone = ConfirmAlert::Tone::Destructive,
            .others = { { "Archive", [&ran] { ran += "archived;"; } } },
            .backOut = "Keep",
            .cancelled = [&ran] { ran += "cancelled;"; } };
        auto alert = c.presented ? ConfirmAlert::present(*screen.root, std::move(question))
                                 : ConfirmAlert::show(std::move(question));
        screen.driver.pumpUntilIdle();
        EXPECT_EQ(screen.root->presentedViewController() == alert.get(), c.presented) << c.name;
        EXPECT_EQ(buttonsOf(*alert), "Delete (destructive), Archive (default), Keep (cancel)") << c.name;
        ASSERT_TRUE(screen.driver.find("The question?")) << c.name;
        EXPECT_EQ(ran, "") << c.name << ": nothing runs before the tap";

        ASSERT_TRUE(screen.driver.tap(c.tapped).isOk()) << c.name;
        screen.driver.pumpUntilIdle();
        EXPECT_FALSE(screen.driver.find("The question?")) << c.name;
        EXPECT_FALSE(screen.root->presentedViewController()) << c.name;
        EXPECT_EQ(ran, c.expected) << c.name;
    }
}

// What a question declares becomes the alert's default and cancel actions: a plain go-ahead in
// the default style, "Cancel" (localised) as the way back unless the question names its own, and
// a notice without a go-ahead that has its way back alone.
TEST(ConfirmAlert, DeclaresTheDefaultAndTheCancelAction)
{
    struct Case {
        const char* name;
        ConfirmAlert::Question question;
        const char* buttons;
    };
    const Case cases[] = {
        { "plain", { .message = "Sure?", .goAhead = "Ok" }, "Ok (default), Cancel (cancel)" },
        { "destructive", { .message = "Sure?", .goAhead = "Discard", .tone = ConfirmAlert::Tone::Destructive },
            "Discard (destructive), Cancel (cancel)" },
        { "its own way back", { .message = "Sure?", .goAhead = "Yes", .backOut = "No" }, "Yes (default), No (cancel)" },
        { "a notice", { .title = "Message Not Sent", .backOut = "OK" }, "OK (cancel)" },
    };
    for (const auto& c : cases) {
        AlertScreen screen;
        auto alert = ConfirmAlert::make(c.question);
        EXPECT_EQ(buttonsOf(*alert), c.buttons) << c.name;
        EXPECT_EQ(alert->title(), c.question.title) << c.name;
        EXPECT_EQ(alert->message(), c.question.message) << c.name;
        EXPECT_FALSE(alert->alertWindow()) << c.name << ": made, not shown";
    }
}

// The question before a transaction goes says whether it is one side of a transfer, and then
// goes ahead with both sides in red.
TEST(ConfirmAlert, TheTransactionDeleteQuestionNamesTheOtherSideOfATransfer)
{
    struct Case {
        const char* name;
        std::optional<std::string> otherAccount;
        const char* message;
        const char* goAhead;
        ConfirmAlert::Tone tone;
    };
    const Case cases[] = {
        { "a transaction of its own", std::nullopt, "Do you want to delete the transaction", "Ok",
            ConfirmAlert::Tone::Plain },
        { "one side of a transfer", "Cash",
            "This transaction is one side of a transfer with Cash. Do you want to delete both sides?",
            "Delete Both Sides", ConfirmAlert::Tone::Destructive },
    };
    for (const auto& c : cases) {
        auto question
            = ConfirmAlert::deletingTransaction("Alert", "Do you want to delete the transaction", c.otherAccount);
        EXPECT_EQ(question.title, "Alert") << c.name;
        EXPECT_EQ(question.message, c.message) << c.name;
        EXPECT_EQ(question.goAhead, c.goAhead) << c.name;
        EXPECT_EQ(question.tone, c.tone) << c.name;
    }
}

// A question is named in the trace by its message's first line, or by its title when it has no
// message or its message is private: the real-window tests wait for that line, and the log never
// carries what a private message holds.
TEST(ConfirmAlert, NamesTheQuestionInTheTrace)
{
    base::Log::setEchoesToStandardError(false);
    (void)ConfirmAlert::make({ .title = "Alert", .message = "Delete it?\nIt cannot be undone.", .goAhead = "Ok" });
    (void)ConfirmAlert::make({ .title = "Discard this transaction?", .goAhead = "Discard" });
    (void)ConfirmAlert::make({ .title = "Message Saved",
        .message = "Saved in /home/zelda/private",
        .backOut = "OK",
        .logged = ConfirmAlert::Logged::TitleOnly });
    base::Log::setEchoesToStandardError(true);

    std::ifstream file(base::Paths::logs() / std::string(base::Log::fileName()));
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Asked: Delete it?\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("It cannot be undone."), std::string::npos) << log;
    EXPECT_NE(log.find("Asked: Discard this transaction?\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Asked: Message Saved\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("zelda"), std::string::npos) << log;
}

// On the phone and the tablet, light and dark, a question's two answers share a row with the way
// back on the left, a pair that does not fit a row and a three-way question stack their answers
// with the way back last. Pictures of each to look at.
TEST(ConfirmAlert, PlacesTheWayBackWhereAlertsKeepIt)
{
    struct Look {
        const char* device;
        const char* theme;
        const char* name;
    };
    const Look looks[] = {
        { "iPhone 6", "Tallibo Light", "phone-light" },
        { "iPhone 6", "Tallibo Dark", "phone-dark" },
        { "iPad", "Tallibo Light", "tablet-light" },
        { "iPad", "Tallibo Dark", "tablet-dark" },
    };
    for (const auto& look : looks) {
        AppThemeConfig::instance().setTheme(look.theme);
        CustomThemes::setCustomThemes();
        ui::Screen::main().setDevice(*ui::Screen::deviceNamed(look.device));
        host::Driver driver(look.device, 1);
        auto window = std::make_shared<ui::Window>();
        ui::setRootViewController(*window, std::make_shared<ui::ViewController>());
        window->makeKeyAndVisible();
        driver.pumpUntilIdle();
        auto centre = [&driver](const char* title) {
            auto button = driver.find(title);
            return button ? button->convertRect(button->bounds(), nullptr).center() : ui::Point { -1, -1 };
        };

        // A pair: the plain question; a column: the transfer's, whose answer does not fit half a row.
        const std::pair<const char*, std::optional<std::string>> deletes[] = {
            { "confirm-delete-", std::nullopt },
            { "confirm-delete-both-", "Cash" },
        };
        std::vector<std::pair<ui::Point, ui::Point>> backAndAhead;
        for (const auto& [file, otherAccount] : deletes) {
            auto question
                = ConfirmAlert::deletingTransaction("Alert", "Do you want to delete the transaction", otherAccount);
            const auto ahead = question.goAhead;
            ConfirmAlert::show(std::move(question));
            driver.pumpUntilIdle();
            EXPECT_TRUE(driver.snapshot(file + std::string(look.name) + ".png").isOk());
            backAndAhead.emplace_back(centre("Cancel"), centre(ahead.c_str()));
            ASSERT_TRUE(driver.tap("Cancel").isOk()) << look.name;
            driver.pumpUntilIdle();
        }

        ConfirmAlert::show({ .title = "Rename Transactions",
            .message = "2 transactions use the category \"Food\". Should they take the new name \"Meals\"?",
            .goAhead = "Rename Them",
            .others = { { "Keep Their Name", {} } } });
        driver.pumpUntilIdle();
        EXPECT_TRUE(driver.snapshot(std::string("confirm-three-way-") + look.name + ".png").isOk());
        const auto columnAhead = centre("Rename Them");
        const auto columnOther = centre("Keep Their Name");
        const auto columnBack = centre("Cancel");
        ASSERT_TRUE(driver.tap("Cancel").isOk()) << look.name;
        driver.pumpUntilIdle();

        const auto& [pairBack, pairAhead] = backAndAhead[0];
        EXPECT_EQ(pairBack.y, pairAhead.y) << look.name << ": Ok and Cancel share a row";
        EXPECT_LT(pairBack.x, pairAhead.x) << look.name << ": the way back on the left of a pair";
        const auto& [stackBack, stackAhead] = backAndAhead[1];
        EXPECT_GT(stackBack.y, stackAhead.y) << look.name << ": the way back under the answer in a column";
        EXPECT_LT(columnAhead.y, columnOther.y) << look.name;
        EXPECT_LT(columnOther.y, columnBack.y) << look.name << ": the way back last";
        ui::Screen::main().reset();
    }
}

} // namespace
