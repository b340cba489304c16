// Pasting another program's text through the app's window on a private X server (the test runs
// under xvfb-run): large texts come over in parts, a paste past the text bound keeps what fits and
// says so, and a paste that cannot be read says so too. The read never stops the window: a slow
// owner leaves frames and keys going, Escape cancels it, and a read past its bound pastes nothing.
// Bytes that are not UTF-8 arrive as valid text, and the user is told.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/base/ValidText.h"
#include "platform/host/Window.h"
#include "platform/host/detail/DesktopClipboard.h"
#include "platform/ui/Color.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "ClipboardOwner.h"

namespace {

using cliptest::ClipboardOwner;

class Field : public ui::TextEditor::Client {
public:
    explicit Field(bool multiline = false)
        : multiline_(multiline)
    {
    }
    bool shouldChangeText(ui::TextRange, const std::string&) override { return true; }
    void textDidChange() override { }
    bool isMultiline() const override { return multiline_; }

private:
    const bool multiline_;
};

// Text of `bytes` bytes that shows where a part was lost or doubled: each stretch holds its offset.
// One line, as a field keeps it.
std::string numberedText(std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += std::to_string(text.size()) + ":abcdefghij ";
    text.resize(bytes);
    return text;
}

std::string logText()
{
    std::ifstream file(base::Paths::logs() / std::string(base::Log::fileName()));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class ClipboardPasteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::getenv("DISPLAY")) << "runs on a private X server (xvfb-run)";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        host::Window::Options options;
        options.visibility = host::Window::Visibility::Hidden;
        auto status = host::Window::open(options, window);
        ASSERT_TRUE(status) << status.message();
        ui::TextEditor::setLimit({ kBound, [this] { ++toldOfBound; } });
        ui::Pasteboard::general().setReadFailed([this] { ++toldUnreadable; });
        ui::Pasteboard::general().setTextChanged([this] { ++toldChanged; });
    }

    void TearDown() override
    {
        ui::TextEditor::setLimit({});
        ui::Pasteboard::general().setReadFailed({});
        ui::Pasteboard::general().setTextChanged({});
        content.reset();
        window.reset();
    }

    // Runs the window's loop, as the app does, until `done` or `seconds` have passed. Returns
    // whether `done` came.
    bool runUntil(const std::function<bool()>& done, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            if (!window->processPendingEvents())
                return false;
            SDL_Delay(5);
        }
        return true;
    }

    // Pastes into `field` and runs the loop until the text has come (or the read gave up).
    void pasteAndWait(ui::TextEditor& field)
    {
        field.paste();
        EXPECT_TRUE(runUntil([] { return !ui::Pasteboard::general().isReading(); }, 20)) << "the paste never ended";
    }

    // A key window with two text fields, the first one editing, for pastes that go through the keys.
    void showFields()
    {
        content = std::make_shared<ui::Window>();
        content->setBackgroundColor(ui::Color::white());
        content->makeKeyAndVisible();
        for (auto* field : { &first, &second }) {
            *field = std::make_shared<ui::TextField>(ui::Rect(20, field == &first ? 100 : 160, 300, 40));
            content->addSubview(*field);
        }
        first->setAccessibilityLabel("First field");
        second->setAccessibilityLabel("Second field");
        ASSERT_TRUE(first->becomeFirstResponder());
        ASSERT_TRUE(window->processPendingEvents());
    }

    void pressKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE)
    {
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.windowID = window->windowId();
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // The notice a slow paste shows, when it is on the key window.
    bool showsPastingNotice() const
    {
        for (const auto& view : content->subviews()) {
            if (view->accessibilityIdentifier() == "PastingNotice")
                return true;
        }
        return false;
    }

    static constexpr std::size_t kBound = 64 * 1024; // the app's bound of a text
    std::unique_ptr<host::Window> window;
    std::shared_ptr<ui::Window> content;
    std::shared_ptr<ui::TextField> first, second;
    int toldOfBound = 0;
    int toldUnreadable = 0;
    int toldChanged = 0;
};

// A text of 4,001 bytes or more, which toolkits hand over in parts, pasted as nothing and nobody
// was told. It comes whole (or, past the bound, as much as fits, and the bound's message says so).
TEST_F(ClipboardPasteTest, ALargeTextHandedOverInPartsArrivesWholeOrBoundedWithTheMessage)
{
    struct Case {
        const char* name;
        std::size_t bytes;
        ClipboardOwner::Handover handover;
        std::string before; // what the field holds, the caret at its end
        std::size_t kept; // bytes of the clipboard's text the field takes
        int told; // messages of the bound
    };
    const Case cases[] = {
        { "small, one piece", 20, ClipboardOwner::Handover::OnePiece, "", 20, 0 },
        { "just past one part", 4001, ClipboardOwner::Handover::InParts, "", 4001, 0 },
        { "the whole bound", 65536, ClipboardOwner::Handover::InParts, "", 65536, 0 },
        { "past the bound", 65536, ClipboardOwner::Handover::InParts, "ab", 65534, 1 },
    };
    for (const auto& c : cases) {
        const std::string text = numberedText(c.bytes);
        ClipboardOwner owner(text, c.handover);
        ASSERT_TRUE(owner.owns()) << c.name;
        Field client;
        ui::TextEditor field(client);
        field.setText(c.before);
        toldOfBound = 0;
        pasteAndWait(field);
        EXPECT_EQ(field.text().size(), c.before.size() + c.kept) << c.name;
        EXPECT_TRUE(field.text() == c.before + text.substr(0, c.kept)) << c.name << ": the text differs";
        EXPECT_EQ(toldOfBound, c.told) << c.name;
        EXPECT_EQ(toldUnreadable, 0) << c.name;
        if (c.handover == ClipboardOwner::Handover::InParts) {
            EXPECT_GT(owner.partsSent(), 1) << c.name << ": the owner handed no parts over";
        }
    }
}

// An owner that stops halfway leaves the paste unreadable: nothing is pasted, the log says why and
// the user is told.
TEST_F(ClipboardPasteTest, AnOwnerThatStopsHalfwayIsReportedNotPastedAsNothing)
{
    ClipboardOwner owner(numberedText(30000), ClipboardOwner::Handover::StopsAfterFirstPart);
    ASSERT_TRUE(owner.owns());
    Field client;
    ui::TextEditor field(client);
    field.setText("kept");
    pasteAndWait(field);
    EXPECT_EQ(field.text(), "kept");
    EXPECT_EQ(toldUnreadable, 1);
    EXPECT_NE(logText().find("Could not paste: the clipboard's owner stopped handing its text over after 4000 bytes"),
        std::string::npos)
        << logText();
}

// A copy of the app's own, which SDL answers for, pastes at once, with no wait and no notice.
TEST_F(ClipboardPasteTest, OurOwnCopyPastesAtOnce)
{
    ClipboardOwner other("another program's text", ClipboardOwner::Handover::OnePiece);
    ASSERT_TRUE(other.owns());
    ui::Pasteboard::general().setString("Groceries \xE2\x82\xAC");
    Field client;
    ui::TextEditor field(client);
    field.paste();
    EXPECT_FALSE(ui::Pasteboard::general().isReading());
    EXPECT_EQ(field.text(), "Groceries \xE2\x82\xAC");
}

// An owner that handed one byte over every second froze the window from Ctrl+V for as long as it
// kept sending: no frame, no key, no way out. Now frames and keys go on, "Pasting…" shows, Escape
// ends it, and nothing of what came is pasted.
TEST_F(ClipboardPasteTest, ATricklingOwnerLeavesTheWindowWorkingAndEscapeCancels)
{
    base::Log::setTracing(true);
    showFields();
    ClipboardOwner owner("slow text", ClipboardOwner::Handover::Trickles);
    ASSERT_TRUE(owner.owns());
    const int framesBefore = window->framesPresented();
    pressKey(SDLK_v, KMOD_LCTRL);
    ASSERT_TRUE(window->processPendingEvents());
    // The window handled Ctrl+V and came back while the owner still trickles: a window that stood
    // still for the read would come back only once the read had ended at its bound.
    ASSERT_TRUE(ui::Pasteboard::general().isReading()) << "Ctrl+V started no paste, or waited for its end";
    ASSERT_TRUE(runUntil([&] { return owner.partsSent() >= 2; }, 5)) << "the owner handed nothing over";
    EXPECT_TRUE(ui::Pasteboard::general().isReading());
    EXPECT_TRUE(showsPastingNotice());
    EXPECT_GT(window->framesPresented(), framesBefore) << "the notice was never drawn";
    EXPECT_NE(logText().find("Pasting from another program"), std::string::npos);

    // A key pressed meanwhile is handled while the paste goes on: Tab moves the focus, which the
    // trace tells, and the ring it moves is drawn. (The waits are well inside the read's own bound,
    // at which the paste would end anyway; a loaded machine may take a while for each.)
    constexpr double kWithinTheRead = host::detail::DesktopClipboard::kWholeReadSeconds / 2;
    const int framesBeforeTab = window->framesPresented();
    pressKey(SDLK_TAB);
    EXPECT_TRUE(runUntil([] { return logText().find("Focus: Second field") != std::string::npos; }, kWithinTheRead))
        << "the key was not handled during the paste";
    EXPECT_TRUE(runUntil([&] { return window->framesPresented() > framesBeforeTab; }, kWithinTheRead))
        << "no frame was drawn during the paste";
    EXPECT_TRUE(ui::Pasteboard::general().isReading());

    pressKey(SDLK_ESCAPE);
    ASSERT_TRUE(runUntil([] { return !ui::Pasteboard::general().isReading(); }, kWithinTheRead))
        << "Escape did not cancel";
    EXPECT_FALSE(showsPastingNotice());
    // What had come does not land later either.
    const int partsAtCancel = owner.partsSent();
    runUntil([] { return false; }, 2 * ClipboardOwner::kTrickleSeconds);
    // (The owner may still send the part the reader asked for last, to a window that is gone.)
    EXPECT_LE(owner.partsSent(), partsAtCancel + 1) << "the reader went on taking parts";
    EXPECT_EQ(first->text(), "");
    EXPECT_EQ(second->text(), "");
    EXPECT_EQ(toldUnreadable, 0) << "a cancel is the user's own doing";
    EXPECT_NE(logText().find("Paste cancelled: nothing was pasted"), std::string::npos);
    base::Log::setTracing(false);
}

// A trickle nobody cancels ends at the bound of the whole read: nothing of it is pasted (no half
// text), the user is told, and the log says why.
TEST_F(ClipboardPasteTest, AReadPastItsBoundPastesNothingAndIsTold)
{
    ClipboardOwner owner("slow text", ClipboardOwner::Handover::Trickles);
    ASSERT_TRUE(owner.owns());
    Field client;
    ui::TextEditor field(client);
    field.setText("kept");
    const auto start = std::chrono::steady_clock::now();
    pasteAndWait(field);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 4.5);
    EXPECT_LE(seconds, 8) << "the whole read has a bound of a few seconds";
    EXPECT_GE(owner.partsSent(), 3) << "the owner was still handing its text over";
    EXPECT_EQ(field.text(), "kept");
    EXPECT_EQ(toldUnreadable, 1);
    EXPECT_NE(logText().find("Could not paste: the clipboard's owner took longer than 5 seconds to hand its text over"),
        std::string::npos)
        << logText();
}

// An owner answering with bytes that are not UTF-8 had them pasted as they came, NUL and all,
// without a word. What lands is valid text with replacement characters, and the user is told once.
TEST_F(ClipboardPasteTest, BytesThatAreNotUtf8ArriveAsValidTextAndTheUserIsTold)
{
    const char kHostile[] = "Latin-1 caf\xE9, mark \xFF\xFE, overlong \xC0\xAF, surrogate \xED\xA0\x80, "
                            "five \xF8\x88\x80\x80\x80, nul \0, cut \xE2\x82";
    const std::string hostile(kHostile, sizeof kHostile - 1);
    const std::string R = "\xEF\xBF\xBD";
    const std::string expected = "Latin-1 caf" + R + ", mark " + R + R + ", overlong " + R + R + ", surrogate " + R + R
        + R + ", five " + R + R + R + R + R + ", nul , cut " + R;
    for (auto handover : { ClipboardOwner::Handover::OnePiece, ClipboardOwner::Handover::InParts }) {
        ClipboardOwner owner(
            handover == ClipboardOwner::Handover::InParts ? hostile + std::string(5000, 'x') : hostile, handover);
        ASSERT_TRUE(owner.owns());
        Field client(true);
        ui::TextEditor note(client);
        toldChanged = 0;
        pasteAndWait(note);
        const std::string pasted = note.text().substr(0, expected.size());
        EXPECT_EQ(base::printableForLog(pasted), base::printableForLog(expected));
        EXPECT_FALSE(base::validText(note.text(), base::LineBreaks::Keep).changed) << "not valid text";
        EXPECT_EQ(note.text().find('\0'), std::string::npos);
        EXPECT_EQ(toldChanged, 1);
    }
}

} // namespace
