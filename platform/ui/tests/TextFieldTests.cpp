#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include "UiTestSupport.h"

namespace textfieldtests {

using namespace ui;
using namespace ui::testing;

namespace {

    const bool kKeyboardReset = base::testing::addPerTestSetUp([] {
        Keyboard::reset();
        Pasteboard::general().setString("");
        TextEditor::setLimit({});
    });

    // Records what the field asks and tells, as "begin", "change 3+2:ab", "change 1-1", "return", "end".
    class RecordingDelegate : public TextFieldDelegate {
    public:
        std::vector<std::string> log;
        bool allowBegin = true;
        bool allowEnd = true;
        bool allowReturn = true;
        std::function<bool(const std::string&)> acceptReplacement = [](const std::string&) { return true; };

        bool textFieldShouldBeginEditing(TextField&) override { return allowBegin; }
        void textFieldDidBeginEditing(TextField&) override { log.push_back("begin"); }
        bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }
        void textFieldDidEndEditing(TextField&) override { log.push_back("end"); }
        bool textFieldShouldChangeCharactersInRange(
            TextField&, TextRange range, const std::string& replacement) override
        {
            log.push_back(replacement.empty()
                    ? "delete " + std::to_string(range.location) + "-" + std::to_string(range.length)
                    : "insert " + std::to_string(range.location) + "+" + std::to_string(range.length) + ":"
                        + replacement);
            return acceptReplacement(replacement);
        }
        bool textFieldShouldReturn(TextField&) override
        {
            log.push_back("return");
            return allowReturn;
        }
    };

    struct Fixture {
        std::shared_ptr<Window> window = showWindow();
        std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect(10, 10, 200, 30));
        std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

        Fixture()
        {
            window->addSubview(field);
            field->setDelegate(delegate);
        }
        void type(const std::string& text) { field->insertText(text); }
        void key(Key key, bool shift = false) { field->keyDown(KeyEvent { key, 0, shift }); }
        void shortcut(char32_t c) { field->keyDown(KeyEvent { Key::Character, c, false, true }); }
    };

    // A client for the editor alone that accepts every change.
    struct PlainClient : TextEditor::Client {
        bool shouldChangeText(TextRange, const std::string&) override { return true; }
        void textDidChange() override { }
    };

} // namespace

TEST(TextEditor, KeysEditAndMoveByCharacters)
{
    // Each case starts from "añb€" with the caret at the end ("ñ" and "€" take 2 and 3 bytes).
    struct Case {
        const char* name;
        std::vector<KeyEvent> keys;
        const char* text;
        TextRange selection;
    };
    const KeyEvent left { Key::Left }, right { Key::Right }, back { Key::Backspace }, del { Key::Delete };
    const KeyEvent shiftLeft { Key::Left, 0, true }, home { Key::Home }, shiftEnd { Key::End, 0, true };
    const Case cases[] = {
        { "backspace removes a whole character", { back }, "añb", { 4, 0 } },
        { "left steps over multibyte characters", { left, left, back }, "ab€", { 1, 0 } },
        { "delete removes after the caret", { home, del }, "ñb€", { 0, 0 } },
        { "shift extends, backspace removes the selection", { shiftLeft, shiftLeft, back }, "añ", { 3, 0 } },
        { "left collapses a selection to its start", { shiftLeft, shiftLeft, left }, "añb€", { 3, 0 } },
        { "select to the end from home", { home, right, shiftEnd }, "añb€", { 1, 6 } },
        { "backspace at the start does nothing", { home, back }, "añb€", { 0, 0 } },
    };
    for (const auto& c : cases) {
        PlainClient client;
        TextEditor editor(client);
        editor.setText("añb€");
        for (const auto& key : c.keys)
            editor.handleKey(key);
        EXPECT_EQ(editor.text(), c.text) << c.name;
        EXPECT_EQ(editor.selectedRange(), c.selection) << c.name;
    }
}

// Used to go wrong: a field took a text of any length (a pasted note of 200 kB), which the store
// then kept and which made the backup holding it one a restore refuses. Every editor stops at the
// program's bound, in whole characters, whatever the edit, and says so once each time the text
// reaches it.
TEST(TextEditor, EveryEditStopsAtTheBoundAndSaysSoOnce)
{
    int told = 0;
    TextEditor::setLimit({ 10, [&] { ++told; } });
    struct Case {
        const char* name;
        const char* before;
        TextRange selection;
        const char* inserted;
        const char* after;
        int told; // times the bound was reported, counting from this edit
    };
    const Case cases[] = {
        { "typing fits", "12345", { 5, 0 }, "abc", "12345abc", 0 },
        { "typing past the bound keeps what fits", "12345678", { 8, 0 }, "abc", "12345678ab", 1 },
        { "at the bound nothing more goes in", "1234567890", { 10, 0 }, "x", "1234567890", 1 },
        { "a character that does not fit whole stays out", "123456789", { 9, 0 }, "\u20ac", "123456789", 1 },
        { "a cut never splits a character", "", { 0, 0 }, "\u00f1\u00f1\u00f1\u00f1\u00f1\u00f1",
            "\u00f1\u00f1\u00f1\u00f1\u00f1", 1 },
        { "a replaced selection makes room for its own bytes", "1234567890", { 2, 5 }, "abcdefgh", "12abcde890", 1 },
    };
    for (const auto& c : cases) {
        PlainClient client;
        TextEditor editor(client);
        editor.setText(c.before);
        editor.setSelectedRange(c.selection);
        told = 0;
        editor.insertText(c.inserted);
        EXPECT_EQ(editor.text(), c.after) << c.name;
        EXPECT_EQ(told, c.told) << c.name;
    }

    // Once per time the text reaches the bound: typing on at the bound says nothing more; after a
    // deletion takes it below, reaching it again says so again.
    PlainClient client;
    TextEditor editor(client);
    editor.setText("123456789");
    told = 0;
    editor.insertText("ab");
    editor.insertText("c");
    editor.insertText("d");
    EXPECT_EQ(told, 1);
    editor.deleteBackward();
    editor.insertText("xy");
    EXPECT_EQ(editor.text(), "123456789x");
    EXPECT_EQ(told, 2);

    // The fields and views of the toolkit: a paste into each stops at the bound.
    TextEditor::setLimit({ 65536, [&] { ++told; } });
    std::string note;
    while (note.size() < 204800)
        note += "note ";
    Pasteboard::general().setString(note);
    Fixture f;
    ASSERT_TRUE(f.field->becomeFirstResponder());
    f.shortcut('v');
    EXPECT_EQ(f.field->text().size(), 65536u);
    auto view = std::make_shared<TextView>(Rect(0, 0, 200, 200));
    f.window->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->keyDown(KeyEvent { Key::Character, 'v', false, true });
    EXPECT_EQ(view->text().size(), 65536u);
    EXPECT_EQ(told, 4);
}

// A field whose text the store keeps with more beside it (an account's name in its id) needs a
// tighter bound than the program's: the tighter of the two holds, and that one says so.
TEST(TextEditor, AnEditorsOwnBoundHoldsWhereItIsTheTighter)
{
    struct Case {
        const char* name;
        std::size_t program;
        std::size_t own;
        const char* after;
        const char* told; // whose bound said so
    };
    const Case cases[] = {
        { "its own is tighter", 10, 6, "abcdef", "own" },
        { "the program's is tighter", 4, 6, "abcd", "program" },
        { "the program has none", 0, 6, "abcdef", "own" },
        { "it has none of its own", 10, 0, "abcdefghij", "program" },
    };
    for (const auto& c : cases) {
        std::string told;
        TextEditor::setLimit({ c.program, [&] { told += "program"; } });
        PlainClient client;
        TextEditor editor(client);
        editor.setOwnLimit({ c.own, [&] { told += "own"; } });
        editor.insertText("abcdefghijklmnop");
        EXPECT_EQ(editor.text(), c.after) << c.name;
        EXPECT_EQ(told, c.told) << c.name;
    }
    TextEditor::setLimit({});
}

TEST(TextField, DelegateSeesInsertionsAndDeletionsApartAndCanVeto)
{
    Fixture f;
    f.delegate->acceptReplacement = [](const std::string& text) { return text != "x"; };
    std::vector<std::string> changes;
    f.field->addAction([&](Control& sender) { changes.push_back(static_cast<TextField&>(sender).text()); },
        ControlEvents::EditingChanged);
    ASSERT_TRUE(f.field->becomeFirstResponder());
    f.type("a");
    f.type("x");
    f.type("b");
    f.key(Key::Backspace);
    f.key(Key::Left);
    f.type("c");
    EXPECT_EQ(f.field->text(), "ca");
    EXPECT_EQ(join(f.delegate->log), "begin insert 0+0:a insert 1+0:x insert 1+0:b delete 1-1 insert 0+0:c");
    EXPECT_EQ(join(changes), "a ab a ca") << "a vetoed change sends no editing-changed";
}

TEST(TextField, RefusedBeginAndEndKeepTheResponder)
{
    Fixture f;
    f.delegate->allowBegin = false;
    EXPECT_FALSE(f.field->becomeFirstResponder());
    EXPECT_FALSE(f.field->isEditing());
    f.type("ignored");
    EXPECT_EQ(f.field->text(), "");

    f.delegate->allowBegin = true;
    ASSERT_TRUE(f.field->becomeFirstResponder());
    f.delegate->allowEnd = false;
    EXPECT_FALSE(f.window->endEditing(false));
    EXPECT_TRUE(f.field->isFirstResponder());
    EXPECT_TRUE(f.window->endEditing(true)) << "forced ending ignores the delegate";
    EXPECT_FALSE(f.field->isEditing());
    EXPECT_EQ(f.delegate->log.back(), "end");
}

TEST(TextField, ReturnAsksTheDelegateAndEndsOnExit)
{
    Fixture f;
    int exits = 0;
    ASSERT_TRUE(f.field->becomeFirstResponder());
    f.key(Key::Return);
    EXPECT_TRUE(f.field->isEditing()) << "without an end-on-exit action Return keeps editing";
    f.field->addAction([&](Control&) { ++exits; }, ControlEvents::EditingDidEndOnExit);
    f.delegate->allowReturn = false;
    f.key(Key::Return);
    EXPECT_EQ(exits, 0);
    f.delegate->allowReturn = true;
    f.key(Key::Return);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(f.field->isEditing());
    EXPECT_EQ(join(f.delegate->log), "begin return return return end");
}

TEST(TextField, CopyCutPasteAndSecureEntry)
{
    Fixture f;
    f.field->setText("hello world");
    ASSERT_TRUE(f.field->becomeFirstResponder());
    f.field->setSelectedRange({ 6, 5 });
    f.shortcut('x');
    EXPECT_EQ(f.field->text(), "hello ");
    EXPECT_EQ(Pasteboard::general().string().value_or(""), "world");
    f.key(Key::Home);
    f.shortcut('v');
    EXPECT_EQ(f.field->text(), "worldhello ");

    Pasteboard::general().setString("two\nlines");
    f.shortcut('a');
    f.shortcut('v');
    EXPECT_EQ(f.field->text(), "two lines") << "a one-line field joins pasted lines";

    f.field->setSecureTextEntry(true);
    f.field->setText("1234");
    EXPECT_EQ(f.field->displayText(), "\u2022\u2022\u2022\u2022");
    EXPECT_EQ(f.field->accessibilityLabel(), "");
    f.shortcut('a');
    f.shortcut('c');
    EXPECT_EQ(Pasteboard::general().string().value_or(""), "two\nlines") << "secure text is never copied";
}

TEST(TextField, NumberPadTakesDigitsOnly)
{
    Fixture f;
    f.field->setKeyboardType(KeyboardType::NumberPad);
    ASSERT_TRUE(f.field->becomeFirstResponder());
    f.type("1a2.");
    f.type("-");
    f.type("3");
    EXPECT_EQ(f.field->text(), "123");
    EXPECT_EQ(join(f.delegate->log), "begin insert 0+0:12 insert 2+0:3");
}

TEST(TextField, KeyboardNotificationsCarryTheFrame)
{
    Fixture f;
    std::vector<std::string> log;
    auto& center = base::NotificationCenter::defaultCenter();
    auto record = [&](const base::Notification& n) {
        Rect frame = Keyboard::frameEnd(n);
        log.push_back(
            n.name.substr(8, 4) + " " + std::to_string(int(frame.y())) + "+" + std::to_string(int(frame.height())));
    };
    auto show = center.addObserver(std::string(kKeyboardWillShowNotification), record);
    auto hide = center.addObserver(std::string(kKeyboardWillHideNotification), record);
    f.field->setKeyboardType(KeyboardType::NumberPad); // keys on screen
    auto other = std::make_shared<TextField>(Rect(10, 50, 200, 30)); // typed on the physical keyboard
    f.window->addSubview(other);
    auto toolbar = std::make_shared<View>(Rect(0, 0, 320, 44));
    other->setInputAccessoryView(toolbar);

    double screenHeight = Screen::main().bounds().height();
    ASSERT_TRUE(f.field->becomeFirstResponder());
    EXPECT_TRUE(Keyboard::isVisible());
    ASSERT_TRUE(other->becomeFirstResponder());
    RunLoop::main().runOnce();
    EXPECT_EQ(toolbar->window(), Keyboard::window()) << "the accessory shows in the keyboard area";
    EXPECT_EQ(toolbar->frame().y(), 0);
    EXPECT_EQ(f.window->endEditing(true), true);
    RunLoop::main().runOnce();
    EXPECT_FALSE(Keyboard::isVisible());
    EXPECT_EQ(toolbar->superview(), nullptr);

    // A zero-height input view means no keys: only the notification with a height of nothing.
    f.field->setInputView(std::make_shared<View>());
    ASSERT_TRUE(f.field->becomeFirstResponder());
    EXPECT_EQ(Keyboard::window(), nullptr);

    int h = int(screenHeight);
    EXPECT_EQ(join(log),
        "Will" + std::string(" ") + std::to_string(h - 216) + "+216 Will " + std::to_string(h - 44) + "+44 Will "
            + std::to_string(h) + "+44 Will " + std::to_string(h) + "+0");
}

// ---- The keys on screen ----

namespace {

    // Clicks the key labelled `title` of the keypad on screen, by its place on the screen.
    bool clickKey(const std::string& title)
    {
        Window* keys = Keyboard::window();
        if (!keys)
            return false;
        std::function<View*(View&)> find = [&](View& view) -> View* {
            if (view.accessibilityLabel() == title && dynamic_cast<Control*>(&view))
                return &view;
            for (const auto& subview : view.subviews()) {
                if (auto* found = find(*subview))
                    return found;
            }
            return nullptr;
        };
        View* key = find(*keys);
        if (!key)
            return false;
        Rect onScreen = key->convertRect(key->bounds(), nullptr).offsetBy(keys->frame().x(), keys->frame().y());
        tapAt({ onScreen.midX(), onScreen.midY() });
        RunLoop::main().runOnce();
        return true;
    }

} // namespace

// The keypad of a field in a high window (an alert, an app lock) shows above that window, where it
// can be clicked; a field in an ordinary window keeps it at the keyboard's own level.
TEST(Keypad, ShowsAboveTheFieldsOwnWindow)
{
    for (WindowLevel level : { kWindowLevelNormal, kWindowLevelAlert, kWindowLevelShield }) {
        Keyboard::reset();
        Fixture f;
        f.window->setWindowLevel(level);
        f.field->setKeyboardType(KeyboardType::NumberPad);
        ASSERT_TRUE(f.field->becomeFirstResponder());
        RunLoop::main().runOnce();
        ASSERT_TRUE(Keyboard::window()) << level;
        EXPECT_GT(Keyboard::window()->windowLevel(), level) << level;
        EXPECT_TRUE(clickKey("5")) << level;
        EXPECT_EQ(f.field->text(), "5") << level;
        f.window->endEditing(true);
        RunLoop::main().runOnce();
        // Gone, as the window of a screen that closes: a window left above the next one would keep
        // the keys from it.
        f.window->setHidden(true);
    }
}

// A key of the keypad typed into the key window's first responder by a door of its own, also when
// a popup lay over the field: the field took keys the keyboard's own could not reach. The keypad's
// keys come in where the keyboard's do, so the popup in front takes them, Backspace too.
TEST(Keypad, AKeyGoesWhereTheKeyboardsOwnKeysGo)
{
    struct Popup : View {
        using View::View;
        std::vector<std::string> heard;
        bool typeIntoScreen(const std::string& text) override
        {
            heard.push_back(text);
            return true;
        }
        bool deleteBackwardInScreen() override
        {
            heard.push_back("delete");
            return true;
        }
    };
    Keyboard::reset();
    Fixture f;
    f.field->setKeyboardType(KeyboardType::NumberPad);
    ASSERT_TRUE(f.field->becomeFirstResponder());
    RunLoop::main().runOnce();
    ASSERT_TRUE(clickKey("4"));
    auto popup = std::make_shared<Popup>(f.window->bounds());
    f.window->presentOverlay(popup);
    RunLoop::main().runOnce();
    ASSERT_TRUE(Keyboard::window()) << "the keypad went with the popup";
    EXPECT_TRUE(clickKey("2"));
    EXPECT_EQ(f.field->text(), "4") << "a key of the keypad reached the field under the popup";
    EXPECT_TRUE(clickKey("Delete"));
    EXPECT_EQ(f.field->text(), "4") << "Delete on the keypad reached the field under the popup";
    EXPECT_EQ(join(popup->heard), "2 delete");
    popup->removeFromSuperview();
    EXPECT_TRUE(clickKey("7"));
    EXPECT_EQ(f.field->text(), "47") << "with the popup gone the keys type into the field again";
    f.window->endEditing(true);
    RunLoop::main().runOnce();
}

// Used to go wrong: when an alert went away while a field's keypad showed, the key passed to the
// topmost window left, the keypad's own, and the keys pressed after it went nowhere. The keypad's
// window is never key: the key goes back to the field's window.
TEST(Keypad, TheKeyGoesBackToTheFieldsWindowWhenAWindowAboveGoes)
{
    Keyboard::reset();
    Fixture f;
    f.field->setKeyboardType(KeyboardType::NumberPad);
    ASSERT_TRUE(f.field->becomeFirstResponder());
    RunLoop::main().runOnce();
    ASSERT_TRUE(Keyboard::window());
    auto alert = std::make_shared<Window>();
    alert->setWindowLevel(kWindowLevelAlert);
    alert->makeKeyAndVisible();
    ASSERT_TRUE(alert->isKeyWindow());
    alert->setHidden(true);
    EXPECT_EQ(Screen::main().keyWindow(), f.window.get());
    Keyboard::window()->makeKeyWindow();
    EXPECT_EQ(Screen::main().keyWindow(), f.window.get()) << "the keypad's window took the key";
    f.window->endEditing(true);
    RunLoop::main().runOnce();
}

// A mouse user types an amount or a passcode with the keypad of the field's keyboard type; the
// physical keyboard keeps working beside it, and the field's rules and delegate still apply.
TEST(Keypad, ClicksTypeIntoThePadFieldThatIsEditing)
{
    const struct {
        KeyboardType type;
        std::vector<std::string> clicks;
        const char* text;
        const char* missing; // a key this pad does not have
    } cases[] = {
        { KeyboardType::NumberPad, { "4", "2", "Delete", "7", "0" }, "470", "." },
        { KeyboardType::DecimalPad, { "1", "2", ".", "5", "0", "Delete" }, "12.5", "+" },
        { KeyboardType::PhonePad, { "+", "4", "9" }, "+49", "." },
    };
    for (const auto& c : cases) {
        Keyboard::reset();
        Fixture f;
        f.field->setKeyboardType(c.type);
        ASSERT_TRUE(f.field->becomeFirstResponder());
        RunLoop::main().runOnce();
        ASSERT_TRUE(Keyboard::window()) << int(c.type);
        EXPECT_EQ(Keyboard::frame().height(), Keyboard::kKeyboardHeight) << int(c.type);
        for (const auto& key : c.clicks)
            EXPECT_TRUE(clickKey(key)) << int(c.type) << " " << key;
        EXPECT_EQ(f.field->text(), c.text) << int(c.type);
        EXPECT_FALSE(clickKey(c.missing)) << int(c.type);
        EXPECT_TRUE(f.field->isFirstResponder()) << "clicking a key keeps the field editing";
        EXPECT_TRUE(KeyInput::deliverText("1")); // the physical keyboard
        EXPECT_EQ(f.field->text(), std::string(c.text) + "1") << int(c.type);
        EXPECT_NE(join(f.delegate->log).find("insert 0+0:"), std::string::npos) << "the delegate is asked";
        f.window->endEditing(true);
        RunLoop::main().runOnce();
        EXPECT_EQ(Keyboard::window(), nullptr);
    }
}

// Keyboards without keys on screen leave the keyboard area empty instead of showing a grey slab:
// only an accessory view takes room there.
TEST(Keypad, OtherKeyboardsShowNoKeysAndTakeNoRoom)
{
    Fixture f;
    f.field->setKeyboardType(KeyboardType::EmailAddress);
    ASSERT_TRUE(f.field->becomeFirstResponder());
    RunLoop::main().runOnce();
    EXPECT_TRUE(Keyboard::isVisible());
    EXPECT_EQ(Keyboard::window(), nullptr);
    EXPECT_EQ(Keyboard::frame().height(), 0);
    f.type("a@b");
    EXPECT_EQ(f.field->text(), "a@b");

    f.window->endEditing(true);
    RunLoop::main().runOnce();
    auto bar = std::make_shared<View>(Rect(0, 0, 320, 44));
    f.field->setInputAccessoryView(bar);
    ASSERT_TRUE(f.field->becomeFirstResponder());
    RunLoop::main().runOnce();
    ASSERT_TRUE(Keyboard::window());
    EXPECT_EQ(Keyboard::frame().height(), 44);
    EXPECT_EQ(Keyboard::window()->backgroundColor(), Color::clear());
    EXPECT_EQ(bar->window(), Keyboard::window());
}

} // namespace textfieldtests
