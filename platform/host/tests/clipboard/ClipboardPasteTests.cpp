// Pasting another program's text through the app's window on a private X server (the test runs
// under xvfb-run): large texts come over in parts, a paste past the text bound keeps what fits and
// says so, and a paste that cannot be read says so too.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/base/Paths.h"
#include "platform/host/Window.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextEditor.h"

#include "ClipboardOwner.h"

namespace {

using cliptest::ClipboardOwner;

class Field : public ui::TextEditor::Client {
public:
    bool shouldChangeText(ui::TextRange, const std::string&) override { return true; }
    void textDidChange() override { }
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
    }

    void TearDown() override
    {
        ui::TextEditor::setLimit({});
        ui::Pasteboard::general().setReadFailed({});
        window.reset();
    }

    static constexpr std::size_t kBound = 64 * 1024; // the app's bound of a text
    std::unique_ptr<host::Window> window;
    int toldOfBound = 0;
    int toldUnreadable = 0;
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
        field.paste();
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
    EXPECT_FALSE(field.paste());
    EXPECT_EQ(field.text(), "kept");
    EXPECT_EQ(toldUnreadable, 1);
    EXPECT_NE(logText().find("Could not paste: the clipboard's owner stopped handing its text over after 4000 bytes"),
        std::string::npos)
        << logText();
}

} // namespace
