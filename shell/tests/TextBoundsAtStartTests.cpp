// The bounds of a text that the app installs as it starts, seen as a user meets them: nothing in
// these tests installs a bound itself.
#include <string>

#include "platform/base/Dispatch.h"
#include "platform/services/IcsEventStore.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextField.h"

#include "shell/tests/ShellLaunchFixture.h"
#include "store/PurseAppModel.h"

namespace {

class TextBoundsAtStart : public ShellLaunchTest {
protected:
    void SetUp() override
    {
        ShellLaunchTest::SetUp();
        // As a process starts: no bound anywhere until the app installs its own.
        ui::TextEditor::setLimit({});
        services::IcsEventStore::setMaxTextBytes(0);
    }
    void TearDown() override
    {
        ShellLaunchTest::TearDown();
        ui::Pasteboard::general().setSystemClipboard({});
        ui::TextEditor::setLimit({});
        services::IcsEventStore::setMaxTextBytes(0);
    }
};

// Only a test that installed the bound itself used to check it: a start that left it out would
// have let a pasted text of any size into every field, and the store would then refuse the save.
// Started as the user gets it, the app holds a pasted text to the store's bound and says so; and
// its calendar keeps a reminder of a text at that bound with what the app adds to it, and no more.
TEST_F(TextBoundsAtStart, APastedTextStopsAtTheStoresBoundAndRemindersFitIt)
{
    launch("iPhone 6");
    waitForBackgroundWork();
    root().tabBarController()->setSelectedIndex(1); // History, with its search field
    driver->advance(1);
    driver->pressShortcut(U'f');
    auto* window = root().view()->window();
    auto* field = window ? dynamic_cast<ui::TextField*>(window->firstResponder()) : nullptr;
    ASSERT_TRUE(field) << "no search field took the keys";
    std::string text;
    while (text.size() < 3 * PurseAppModel::kMaxTextBytes)
        text += "spent ";
    ui::Pasteboard::general().setString(text);
    driver->pressShortcut(U'v');
    driver->advance(1);
    EXPECT_EQ(field->text().size(), PurseAppModel::kMaxTextBytes);
    EXPECT_TRUE(driver->find("Text Too Long")) << "the user was not told";

    services::IcsEventStore calendar;
    calendar.requestAccess({});
    base::Dispatch::main().runUntilIdle();
    services::CalendarEvent longest;
    longest.title = std::string(PurseAppModel::kMaxTextBytes, 't');
    longest.notes = std::string(PurseAppModel::kMaxTextBytes, 'n') + "- by Tallibo";
    longest.startDate = longest.endDate = base::Clock::now();
    auto saved = calendar.saveEvent(longest, services::EventSpan::ThisEvent);
    EXPECT_TRUE(saved) << saved.message();
    services::CalendarEvent past = longest;
    past.identifier.clear();
    past.notes = std::string(2 * PurseAppModel::kMaxTextBytes, 'n');
    EXPECT_FALSE(calendar.saveEvent(past, services::EventSpan::ThisEvent)) << "a text past the bound was kept";
}

// A paste whose text could not be read from the clipboard (its owner stopped handing it over)
// pasted nothing without a word, and one of bytes that are not UTF-8 was kept as it came, NUL and
// all, without a word. The app says so in its own words, once, and keeps only valid text.
TEST_F(TextBoundsAtStart, AnUnreadableOrInvalidPasteIsToldInTheAppsWords)
{
    struct Case {
        const char* name;
        std::string clipboard; // the clipboard's text, when it can be read
        bool unreadable;
        std::string pasted; // what the search field holds afterwards
        const char* title;
        const char* message;
    } cases[] = {
        { "unreadable", "", true, "", "Paste Failed",
            "The text on the clipboard could not be read, so nothing was pasted." },
        { "not UTF-8", std::string("caf\xE9 \x00\xFF\xFEok", 10), false, "caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBDok",
            "Text Changed",
            "Some characters on the clipboard were not valid text, so they were replaced or left out." },
    };
    launch("iPhone 6");
    waitForBackgroundWork();
    root().tabBarController()->setSelectedIndex(1); // History, with its search field
    driver->advance(1);
    for (const auto& c : cases) {
        driver->pressShortcut(U'f');
        auto* window = root().view()->window();
        auto* field = window ? dynamic_cast<ui::TextField*>(window->firstResponder()) : nullptr;
        ASSERT_TRUE(field) << c.name << ": no search field took the keys";
        field->setText("");
        const ui::Pasteboard::Read answer
            = c.unreadable ? ui::Pasteboard::Read { std::nullopt, true } : ui::Pasteboard::Read { c.clipboard, false };
        ui::Pasteboard::general().setSystemClipboard(
            { [answer](ui::Pasteboard::ReadDone done) { done(answer); }, {}, {} });
        driver->pressShortcut(U'v');
        driver->advance(1);
        EXPECT_EQ(field->text(), c.pasted) << c.name;
        EXPECT_TRUE(driver->find(c.title)) << c.name << ": the user was not told";
        EXPECT_TRUE(driver->find(c.message)) << c.name;
        driver->pressKey(ui::Key::Escape); // the message goes
        driver->advance(1);
        EXPECT_FALSE(driver->find(c.title)) << c.name;
    }
}

} // namespace
