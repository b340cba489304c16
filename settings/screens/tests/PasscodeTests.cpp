#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/base/Defaults.h"
#include "platform/host/InputRouter.h"
#include "platform/services/LocalAuthentication.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include "PasscodeTestSupport.h"
#include "SettingsFixture.h"
#include "interface/AppSettingManager.h"
#include "settings/PasscodeStore.h"
#include "settings/screens/Passcode.h"
#include "settings/screens/VlxPasscodeConfigViewCtrl.h"
#include "settings/screens/VlxPasscodeViewCtrl.h"

namespace {

class PasscodeTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        PasscodeStore::useFastHashingForTesting(true);
        Passcode::instance().reset();
    }

    void TearDown() override
    {
        Passcode::instance().reset();
        services::LAContext::setFactory({});
        PasscodeStore::useFastHashingForTesting(false);
        SettingsTest::TearDown();
    }

    // The passcode step on top of whatever shows it: the lock's, else the presented flow's.
    VlxPasscodeViewCtrl* step() const
    {
        if (auto* locked = Passcode::instance().passcodeScreen())
            return locked;
        auto* presented = nav ? nav->topViewController()->presentedViewController() : nullptr;
        auto* flow = dynamic_cast<ui::NavigationController*>(presented);
        return flow ? dynamic_cast<VlxPasscodeViewCtrl*>(flow->topViewController()) : nullptr;
    }

    std::string stepState() const
    {
        auto* screen = step();
        if (!screen)
            return "none";
        return screen->passViewType() + " '" + screen->messageText() + "'";
    }

    void type(const std::string& digits)
    {
        ASSERT_TRUE(step()) << "no passcode step is up";
        ASSERT_TRUE(driver.typeText(digits).isOk()) << digits;
        ASSERT_TRUE(waitForPasscodeChecks(driver));
    }

    void showConfig()
    {
        config = std::make_shared<VlxPasscodeConfigViewCtrl>();
        show(config);
    }

    // What the disk holds, once the writes asked for (on the writer's thread) have landed.
    static std::string fileText(const std::filesystem::path& path)
    {
        EXPECT_TRUE(base::QueuedFiles::waitForWrites(std::chrono::seconds(60)));
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // No passcode and the lock off, as on a fresh install.
    static void forgetPasscode()
    {
        ASSERT_TRUE(base::QueuedFiles::waitForWrites(std::chrono::seconds(60))); // written off this thread
        std::filesystem::remove(PasscodeStore::file());
        for (auto key : { PasscodeStore::kHashKey, PasscodeStore::kEnabledKey, PasscodeStore::kPlainKey,
                 PasscodeStore::kLockInFileKey })
            base::Defaults::standard().removeObjectForKey(key);
        ASSERT_TRUE(base::Defaults::standard().synchronize());
        ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60))); // written off this thread
    }

    // What the four boxes hold, "_" for an empty one.
    std::string boxes() const
    {
        std::string shown;
        for (int tag = VlxPasscodeViewCtrl::kFirstBoxTag; tag < VlxPasscodeViewCtrl::kFirstBoxTag + 4; ++tag) {
            auto* box = dynamic_cast<ui::TextField*>(step()->view()->viewWithTag(tag));
            shown += box && !box->text().empty() ? box->text() : "_";
        }
        return shown;
    }

    std::shared_ptr<VlxPasscodeConfigViewCtrl> config;
};

// Answers as its fake does and keeps the reason it was asked with.
class RecordingContext : public services::FakeLAContext {
public:
    using FakeLAContext::FakeLAContext;
    void evaluatePolicy(services::LAPolicy policy, const std::string& reason, Reply reply) override
    {
        reasons.push_back(reason);
        FakeLAContext::evaluatePolicy(policy, reason, std::move(reply));
    }
    static inline std::vector<std::string> reasons;
};

} // namespace

// The flows of the Passcode Lock screen, step by step: what is on show after each entry and
// what is stored at the end.
TEST_F(PasscodeTest, FlowsSetTurnOffAndOnChangeAndRefuseWrongEntries)
{
    struct Entry {
        const char* digits;
        const char* after; // the step on show afterwards, with its message
    };
    struct Case {
        const char* name;
        const char* start; // a stored passcode before the flow (empty: none), lock on
        const char* button; // the button that starts the flow
        std::vector<Entry> entries;
        bool enabled; // the lock's flag afterwards
        const char* opens; // the passcode that matches afterwards
    };
    const Case cases[] = {
        { "set", "", "PasscodeLockButton", { { "1234", "kPasscodeViewTypeNewRe ''" }, { "1234", "none" } }, true,
            "1234" },
        { "set, mismatch then again", "", "PasscodeLockButton",
            { { "1234", "kPasscodeViewTypeNewRe ''" },
                { "4321", "kPasscodeViewTypeNew 'Passcodes did not match. Try Again!'" },
                { "5678", "kPasscodeViewTypeNewRe ''" }, { "5678", "none" } },
            true, "5678" },
        { "turn off", "2468", "PasscodeLockButton",
            { { "1111", "kPasscodeViewTypeValidate 'Invalid Password. Try Again!'" },
                { "2468", "kPasscodeViewTypeValidateRe ''" }, { "2468", "none" } },
            false, "2468" },
        { "turn off, mismatch", "2468", "PasscodeLockButton",
            { { "2468", "kPasscodeViewTypeValidateRe ''" },
                { "2469", "kPasscodeViewTypeValidate 'Passcodes did not match. Try Again!'" } },
            true, "2468" },
        { "change", "2468", "ChangePasscodeButton",
            { { "2468", "kPasscodeViewTypeChangeRe ''" }, { "2468", "kPasscodeViewTypeNew ''" },
                { "9753", "kPasscodeViewTypeNewRe ''" }, { "9753", "none" } },
            true, "9753" },
        { "change, wrong old code", "2468", "ChangePasscodeButton",
            { { "0000", "kPasscodeViewTypeChange 'Invalid Password. Try Again!'" } }, true, "2468" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetPasscode();
        if (*c.start) {
            ASSERT_TRUE(PasscodeStore::setPasscode(c.start));
            ASSERT_TRUE(PasscodeStore::setEnabled(true));
        }
        showConfig();
        ASSERT_TRUE(driver.tapId(c.button).isOk());
        ASSERT_TRUE(driver.pumpUntilIdle());
        for (const auto& entry : c.entries) {
            type(entry.digits);
            EXPECT_EQ(stepState(), entry.after) << entry.digits;
        }
        EXPECT_EQ(PasscodeStore::isEnabled(), c.enabled);
        EXPECT_TRUE(PasscodeStore::matches(c.opens));
        EXPECT_FALSE(PasscodeStore::matches("0001"));
        // The screen shows the stored state when it appears again.
        config->updateView();
        auto* label = dynamic_cast<ui::Label*>(config->view()->viewWithTag(VlxPasscodeConfigViewCtrl::kLockLabelTag));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), c.enabled ? "Turn Passcode Off" : "Turn Passcode On");
        if (step())
            step()->cancelPasswordView();
        ASSERT_TRUE(driver.pumpUntilIdle());
    }
}

TEST_F(PasscodeTest, BackOutOfAFlowStoresNothing)
{
    showConfig();
    ASSERT_TRUE(driver.tapId("PasscodeLockButton").isOk());
    type("1234");
    ASSERT_TRUE(driver.tapId("BackButton").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(stepState(), "none");
    EXPECT_FALSE(PasscodeStore::hasPasscode());
    EXPECT_FALSE(PasscodeStore::isEnabled());
}

// Only digits reach the passcode; the boxes echo what was typed, a deletion clears its box.
TEST_F(PasscodeTest, OnlyDigitsAreTaken)
{
    showConfig();
    ASSERT_TRUE(driver.tapId("PasscodeLockButton").isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    // Typed key by key, as a user does; a pasted text with anything but digits is refused whole.
    for (char key : std::string("1a2"))
        ASSERT_TRUE(driver.typeText(std::string(1, key)).isOk());
    EXPECT_EQ(step()->hiddenTextField().text(), "12");
    EXPECT_EQ(boxes(), "12__");
    driver.pressKey(ui::Key::Backspace);
    EXPECT_EQ(boxes(), "1___");
    for (char key : std::string("x3 4-5"))
        ASSERT_TRUE(driver.typeText(std::string(1, key)).isOk());
    ASSERT_TRUE(driver.pumpUntilIdle());
    EXPECT_EQ(stepState(), "kPasscodeViewTypeNewRe ''") << "1, 3, 4, 5 made four digits";
    EXPECT_EQ(boxes(), "____") << "the next step starts empty";
    ASSERT_TRUE(driver.typeText("13").isOk()); // pasted at once
    EXPECT_EQ(boxes(), "13__");
    type("45");
    EXPECT_TRUE(PasscodeStore::matches("1345"));
}

// The passcode's file holds a salted slow hash under its own key, never the digits, and stays
// readable by its owner alone; the lock's flag is a real boolean. The settings file holds neither.
TEST_F(PasscodeTest, PasscodeFileHoldsNoPasscodeAReaderCouldTypeBack)
{
    base::Defaults::standard().setObject(base::Value("8529"), PasscodeStore::kPlainKey);
    ASSERT_TRUE(base::Defaults::standard().synchronize());
    ASSERT_TRUE(base::Defaults::waitForWrites(std::chrono::seconds(60))); // written off this thread
    ASSERT_TRUE(PasscodeStore::setPasscode("8529"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    for (const auto& path : { PasscodeStore::file(), base::Defaults::standard().file() }) {
        std::string text = fileText(path);
        ASSERT_FALSE(text.empty()) << path;
        for (const char* form : { "8529", "9258", "\"kAppPasscode\"", "ODUyOQ", "38353239" })
            EXPECT_EQ(text.find(form), std::string::npos) << path << ": " << form;
        struct stat info { };
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    }
    EXPECT_EQ(fileText(base::Defaults::standard().file()).find("kAppPasscode"), std::string::npos);
    auto stored = base::Value::fromJSON(fileText(PasscodeStore::file()));
    ASSERT_TRUE(stored && stored->dictionary());
    const auto& values = *stored->dictionary();
    ASSERT_TRUE(values.contains(PasscodeStore::kHashKey));
    auto hash = *values.find(PasscodeStore::kHashKey)->second.text();
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    ASSERT_TRUE(values.contains(PasscodeStore::kEnabledKey));
    EXPECT_EQ(values.find(PasscodeStore::kEnabledKey)->second.type(), base::Value::Type::Bool);

    // Two stores of one passcode differ (salted), and both check out.
    ASSERT_TRUE(PasscodeStore::setPasscode("8529"));
    EXPECT_EQ(fileText(PasscodeStore::file()).find(hash), std::string::npos);
    EXPECT_TRUE(PasscodeStore::matches("8529"));
    EXPECT_FALSE(PasscodeStore::matches("852"));
    EXPECT_FALSE(PasscodeStore::matches("85290"));
}

// What the lock shows when biometric unlock is on, for each biometric outcome, with the passcode
// lock on and off.
TEST_F(PasscodeTest, LockDecisionsForEachBiometricOutcome)
{
    using Answer = services::FakeLAContext::Answer;
    struct Case {
        const char* name;
        Answer answer;
        std::optional<services::LAError> unavailable;
        bool passcodeOn;
        const char* shows; // "unlocked", "login" or "not set"
    };
    const Case cases[] = {
        { "success", Answer::Success, std::nullopt, true, "unlocked" },
        { "success, no passcode", Answer::Success, std::nullopt, false, "unlocked" },
        { "cancelled", Answer::Cancel, std::nullopt, true, "login" },
        { "cancelled, no passcode", Answer::Cancel, std::nullopt, false, "not set" },
        { "fallback", Answer::Fallback, std::nullopt, true, "login" },
        { "fallback, no passcode", Answer::Fallback, std::nullopt, false, "not set" },
        { "locked out", Answer::Lockout, std::nullopt, true, "login" },
        { "not available", Answer::Success, services::LAError::BiometryNotAvailable, true, "login" },
        { "not available, no passcode", Answer::Success, services::LAError::BiometryNotAvailable, false, "not set" },
        { "not enrolled", Answer::Success, services::LAError::BiometryNotEnrolled, true, "login" },
        { "not enrolled, no passcode", Answer::Success, services::LAError::BiometryNotEnrolled, false, "not set" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Passcode::instance().reset();
        forgetPasscode();
        if (c.passcodeOn) {
            ASSERT_TRUE(PasscodeStore::setPasscode("2580"));
            ASSERT_TRUE(PasscodeStore::setEnabled(true));
        }
        AppSettingManager::setTouchIDOn(true);
        services::LAContext::setFactory(
            [&c] { return std::make_shared<services::FakeLAContext>(c.answer, c.unavailable); });
        show(std::make_shared<ui::ViewController>());
        Passcode::instance().setWindow_(window);
        Passcode::instance().touchId();
        ASSERT_TRUE(driver.pumpUntilIdle());
        bool notSet = driver.dumpTree().find("App Passcode not set.") != std::string::npos;
        std::string shows = !Passcode::instance().isLocked() ? "unlocked"
            : Passcode::instance().passcodeScreen()          ? "login"
            : notSet                                         ? "not set"
                                                             : "cover only";
        EXPECT_EQ(shows, c.shows);
        if (shows == "login") {
            EXPECT_EQ(stepState(), "kPasscodeViewTypeLogin ''");
            type("2580");
            EXPECT_FALSE(Passcode::instance().isLocked());
        }
        if (shows == "not set") {
            // "Ok" leads to setting a passcode, which lifts the lock when it is stored.
            ASSERT_TRUE(driver.tap("Ok").isOk());
            ASSERT_TRUE(driver.pumpUntilIdle());
            EXPECT_EQ(stepState(), "kPasscodeViewTypeNew ''");
            EXPECT_FALSE(driver.findId("BackButton")) << "the lock's set-passcode flow cannot be left";
            type("3690");
            type("3690");
            EXPECT_FALSE(Passcode::instance().isLocked());
            EXPECT_TRUE(PasscodeStore::isEnabled());
            EXPECT_TRUE(PasscodeStore::matches("3690"));
        }
    }
}

TEST_F(PasscodeTest, UnlockReasonNamesTheApp)
{
    RecordingContext::reasons.clear();
    AppSettingManager::setTouchIDOn(true);
    services::LAContext::setFactory([] { return std::make_shared<RecordingContext>(); });
    show(std::make_shared<ui::ViewController>());
    Passcode::instance().setWindow_(window);
    Passcode::instance().touchId();
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_EQ(RecordingContext::reasons.size(), 1u);
    EXPECT_EQ(RecordingContext::reasons[0], "Unlock 'Tallibo'");
    EXPECT_FALSE(Passcode::instance().isLocked());
}

// While locked, the cover stays above alerts shown later, takes the taps meant for the app, and
// takes the keyboard; a wrong code is refused as often as it is typed, the right one unlocks.
TEST_F(PasscodeTest, LockCoverSwallowsInputAndStaysOnTop)
{
    ASSERT_TRUE(PasscodeStore::setPasscode("1470"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    auto screen = std::make_shared<ui::ViewController>();
    int taps = 0;
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect { { 100, 300 }, { 175, 60 } });
    button->setTitle("Pay");
    button->addAction([&](ui::Control&) { ++taps; }, ui::ControlEvents::TouchUpInside);
    screen->view()->addSubview(button);
    show(screen);
    Passcode::instance().setWindow_(window);
    Passcode::instance().validateApplicationPasscodeSettings();
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_TRUE(Passcode::instance().isLocked());

    auto alert = ui::AlertController::alertControllerWithTitle("", "Backup done", ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle("Ok", ui::AlertActionStyle::Default));
    alert->show();
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_TRUE(alert->alertWindow());
    EXPECT_LT(alert->alertWindow()->windowLevel(), Passcode::instance().coverWindow()->windowLevel());
    EXPECT_FALSE(driver.tap("Ok").isOk()) << "the alert is beneath the cover";
    driver.tapAt({ 187, 330 });
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(ui::Screen::main().keyWindow(), Passcode::instance().coverWindow());

    for (int attempt = 0; attempt < 5; ++attempt) {
        type("1471");
        EXPECT_EQ(stepState(), "kPasscodeViewTypeLogin 'Invalid Password. Try Again!'");
        EXPECT_TRUE(Passcode::instance().isLocked());
    }
    type("1470");
    EXPECT_FALSE(Passcode::instance().isLocked());
    ASSERT_TRUE(driver.tap("Ok").isOk()) << "the alert is reachable again";
    ASSERT_TRUE(driver.tapView(button).isOk());
    EXPECT_EQ(taps, 1);
}

// Escape on the lock used to take its step away and leave the black cover, which took no code;
// the keys that go back elsewhere (Escape, Alt+Left) and a click beside the boxes now leave the
// step up with its keys, digits typed before them included, until the right code lifts the lock.
// A flow that may be cancelled (the Passcode Lock screen's) is still left by Escape.
TEST_F(PasscodeTest, TheLockKeepsItsStepThroughKeysThatGoBackAndClicksBesideThePad)
{
    ASSERT_TRUE(PasscodeStore::setPasscode("1470"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    show(std::make_shared<ui::ViewController>());
    Passcode::instance().setWindow_(window);
    Passcode::instance().validateApplicationPasscodeSettings();
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_TRUE(Passcode::instance().passcodeScreen());
    std::weak_ptr<ui::ViewController> shown = Passcode::instance().passcodeScreen()->sharedController();

    auto* panel = step()->view()->viewWithTag(VlxPasscodeViewCtrl::kPanelTag);
    ASSERT_TRUE(panel);
    const ui::Rect pad = panel->convertRect(panel->bounds(), nullptr);
    struct Intrusion {
        const char* what;
        std::function<void()> act;
    };
    const Intrusion intrusions[] = {
        { "Escape", [&] { driver.pressKey(ui::Key::Escape); } },
        { "Alt+Left",
            [&] {
                (void)host::InputRouter::deliver(ui::KeyEvent { ui::Key::Left, 0, false, false, true });
            } },
        { "a click below the pad",
            [&] {
                driver.tapAt({ pad.midX(), pad.maxY() + 100 });
            } },
        { "a click left of the pad",
            [&] {
                driver.tapAt({ 5, pad.midY() });
            } },
    };
    type("1");
    for (const auto& intrusion : intrusions) {
        intrusion.act();
        ASSERT_TRUE(driver.pumpUntilIdle());
        driver.advance(1); // any dismissal would have run its animation by now
        EXPECT_TRUE(Passcode::instance().isLocked()) << intrusion.what;
        ASSERT_TRUE(Passcode::instance().passcodeScreen()) << intrusion.what << " took the step away";
        EXPECT_FALSE(shown.expired()) << intrusion.what << " replaced the step";
        EXPECT_TRUE(step()->hiddenTextField().isFirstResponder()) << intrusion.what << " took the keys away";
        EXPECT_EQ(boxes(), "1___") << intrusion.what;
    }
    type("470");
    EXPECT_FALSE(Passcode::instance().isLocked()) << "the right code unlocks";

    showConfig();
    ASSERT_TRUE(driver.tapId("PasscodeLockButton").isOk());
    ASSERT_NE(stepState(), "none");
    driver.pressKey(ui::Key::Escape);
    ASSERT_TRUE(driver.pumpUntilIdle());
    driver.advance(1);
    EXPECT_EQ(stepState(), "none") << "Escape leaves the flow of the Passcode Lock screen";
}

// The step's own guards, apart from the lock's: a flow that must run to its end shown in a window
// of the usual level (where no guard of the lock's applies) keeps its step through Escape, Alt+Left
// and clicks beside the pad, and the step goes on taking digits. Only the lock's guard used to
// hold these, so a step of its own that let them through went unnoticed.
TEST_F(PasscodeTest, AFlowThatMustEndKeepsItsStepOfItsOwnThroughKeysAndClicks)
{
    struct MustEnd : VlxPasscodeViewCtrlDelegate {
        bool passcodeFlowCanBeCancelled() override { return false; }
    };
    auto mustEnd = std::make_shared<MustEnd>();
    show(std::make_shared<ui::ViewController>());
    auto first = std::make_shared<VlxPasscodeViewCtrl>();
    first->setPassViewType_(VlxPasscodeViewCtrl::kPasscodeViewTypeNew);
    first->setDelegate_(mustEnd);
    auto flow = ui::NavigationController::withRootViewController(first);
    nav->topViewController()->presentViewController(flow, false);
    ASSERT_TRUE(driver.pumpUntilIdle());
    driver.advance(1);
    ASSERT_EQ(step(), first.get());
    ASSERT_FALSE(Passcode::instance().passcodeScreen()) << "no lock is up: its guard plays no part";

    auto* panel = step()->view()->viewWithTag(VlxPasscodeViewCtrl::kPanelTag);
    ASSERT_TRUE(panel);
    const ui::Rect pad = panel->convertRect(panel->bounds(), nullptr);
    struct Intrusion {
        const char* what;
        std::function<void()> act;
    };
    const Intrusion intrusions[] = {
        { "Escape", [&] { driver.pressKey(ui::Key::Escape); } },
        { "Alt+Left",
            [&] {
                (void)host::InputRouter::deliver(ui::KeyEvent { ui::Key::Left, 0, false, false, true });
            } },
        { "a click below the pad",
            [&] {
                driver.tapAt({ pad.midX(), pad.maxY() + 100 });
            } },
        { "a click left of the pad",
            [&] {
                driver.tapAt({ 5, pad.midY() });
            } },
    };
    type("1");
    for (const auto& intrusion : intrusions) {
        intrusion.act();
        ASSERT_TRUE(driver.pumpUntilIdle());
        driver.advance(1); // any dismissal would have run its animation by now
        ASSERT_EQ(step(), first.get()) << intrusion.what << " took the step away";
        EXPECT_TRUE(step()->hiddenTextField().isFirstResponder()) << intrusion.what << " took the keys away";
        EXPECT_EQ(boxes(), "1___") << intrusion.what;
    }
    type("357");
    EXPECT_EQ(step()->passViewType(), VlxPasscodeViewCtrl::kPasscodeViewTypeNewRe) << "the digits went on in";
}

// A click beside the pad gives the step its keys back when they went elsewhere. Nothing in a
// step takes its keys when clicked, so the step above keeps them through clicks whether or not it
// gives them back; here its editing is ended first, as anything that takes the keys from it would.
// Without the click's help the digits typed after it went nowhere and the boxes stayed as they were.
TEST_F(PasscodeTest, AClickBesideThePadGivesTheStepItsKeysBack)
{
    struct MustEnd : VlxPasscodeViewCtrlDelegate {
        bool passcodeFlowCanBeCancelled() override { return false; }
    };
    auto mustEnd = std::make_shared<MustEnd>();
    show(std::make_shared<ui::ViewController>());
    auto first = std::make_shared<VlxPasscodeViewCtrl>();
    first->setPassViewType_(VlxPasscodeViewCtrl::kPasscodeViewTypeNew);
    first->setDelegate_(mustEnd);
    nav->topViewController()->presentViewController(ui::NavigationController::withRootViewController(first), false);
    ASSERT_TRUE(driver.pumpUntilIdle());
    driver.advance(1);
    ASSERT_EQ(step(), first.get());

    auto* panel = step()->view()->viewWithTag(VlxPasscodeViewCtrl::kPanelTag);
    ASSERT_TRUE(panel);
    const ui::Rect pad = panel->convertRect(panel->bounds(), nullptr);
    struct Click {
        const char* where;
        ui::Point at;
        const char* digit;
        const char* boxes; // after the digit typed once the click gave the keys back
    };
    const Click clicks[] = {
        { "below the pad", { pad.midX(), pad.maxY() + 100 }, "3", "13__" },
        { "left of the pad", { 5, pad.midY() }, "5", "135_" },
    };
    type("1");
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.where);
        ASSERT_TRUE(step()->view()->endEditing(true));
        ASSERT_FALSE(step()->hiddenTextField().isFirstResponder()) << "the keys did not go";
        driver.tapAt(click.at);
        ASSERT_TRUE(driver.pumpUntilIdle());
        driver.advance(1);
        ASSERT_EQ(step(), first.get()) << "the click took the step away";
        EXPECT_TRUE(step()->hiddenTextField().isFirstResponder()) << "the click gave the keys back";
        type(click.digit);
        EXPECT_EQ(boxes(), click.boxes) << "the digit went in";
    }
    type("7");
    EXPECT_EQ(step()->passViewType(), VlxPasscodeViewCtrl::kPasscodeViewTypeNewRe) << "the code was taken whole";
}

// The focus line named the passcode step's digits field by its id, "PasscodeField". It names it
// by the prompt the step shows, in words.
TEST_F(PasscodeTest, TheFocusLineNamesTheDigitsFieldByTheStepsPrompt)
{
    struct Case {
        const char* type;
        const char* prompt;
    };
    const Case cases[] = {
        { VlxPasscodeViewCtrl::kPasscodeViewTypeLogin, "Enter your Passcode" },
        { VlxPasscodeViewCtrl::kPasscodeViewTypeNew, "Enter New Passcode" },
        { VlxPasscodeViewCtrl::kPasscodeViewTypeNewRe, "Re-type Passcode" },
        { VlxPasscodeViewCtrl::kPasscodeViewTypeChange, "Enter old Passcode" },
    };
    for (const auto& c : cases) {
        auto screen = std::make_shared<VlxPasscodeViewCtrl>();
        screen->setPassViewType_(c.type);
        screen->loadViewIfNeeded();
        EXPECT_EQ(screen->titleText(), c.prompt) << c.type;
        EXPECT_EQ(ui::KeyboardFocus::ringName(screen->hiddenTextField()), c.prompt) << c.type;
    }
}

// Each showing of the lock makes a new unlock step: digits typed into an earlier one are gone.
TEST_F(PasscodeTest, EachShowingMakesAFreshStep)
{
    ASSERT_TRUE(PasscodeStore::setPasscode("1470"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    show(std::make_shared<ui::ViewController>());
    Passcode::instance().setWindow_(window);
    Passcode::instance().validateApplicationPasscodeSettings();
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_TRUE(Passcode::instance().passcodeScreen());
    // Held weakly: the next step may be made at the same address, so identity is told by lifetime.
    std::weak_ptr<ui::ViewController> first = Passcode::instance().passcodeScreen()->sharedController();
    type("14");
    Passcode::instance().validateApplicationPasscodeSettings(); // the app went to the background again
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto* second = Passcode::instance().passcodeScreen();
    ASSERT_TRUE(second);
    EXPECT_TRUE(first.expired()) << "the earlier step is gone; this one is new";
    EXPECT_EQ(second->hiddenTextField().text(), "");
    type("70");
    EXPECT_TRUE(Passcode::instance().isLocked()) << "two digits from the old step and two new do not unlock";
    EXPECT_EQ(stepState(), "kPasscodeViewTypeLogin ''");
    type("70");
    EXPECT_EQ(stepState(), "kPasscodeViewTypeLogin 'Invalid Password. Try Again!'");
    type("1470");
    EXPECT_FALSE(Passcode::instance().isLocked());
}

// Work that must not show beneath the lock waits for the right passcode and then runs once, in
// the order asked; work asked while unlocked runs at once.
TEST_F(PasscodeTest, WorkWaitingForTheUnlockRunsOnceTheLockLifts)
{
    ASSERT_TRUE(PasscodeStore::setPasscode("1470"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    show(std::make_shared<ui::ViewController>());
    std::vector<std::string> ran;
    Passcode::instance().whenUnlocked([&] { ran.push_back("before the lock"); });
    EXPECT_EQ(ran, std::vector<std::string> { "before the lock" });

    Passcode::instance().setWindow_(window);
    Passcode::instance().validateApplicationPasscodeSettings();
    ASSERT_TRUE(driver.pumpUntilIdle());
    ASSERT_TRUE(Passcode::instance().isLocked());
    Passcode::instance().whenUnlocked([&] { ran.push_back("first"); });
    Passcode::instance().whenUnlocked([&] { ran.push_back("second"); });
    type("1471");
    EXPECT_EQ(ran.size(), 1u) << "a wrong passcode runs nothing";
    type("1470");
    EXPECT_FALSE(Passcode::instance().isLocked());
    EXPECT_EQ(ran, (std::vector<std::string> { "before the lock", "first", "second" }));

    Passcode::instance().validateApplicationPasscodeSettings();
    ASSERT_TRUE(driver.pumpUntilIdle());
    type("1470");
    EXPECT_EQ(ran.size(), 3u) << "each piece of work runs once";
}

// Used to go wrong: each entry was checked on the main thread, and the window froze for the length
// of one slow hash. The check runs in the background: the window is back at once, the step says it
// is checking and takes no keys meanwhile, and the outcome shows when the check reports back.
TEST_F(PasscodeTest, TheCheckRunsInTheBackgroundAndTakesNoKeysMeanwhile)
{
    PasscodeStore::useFastHashingForTesting(false); // a real hash, long enough to be seen running
    ASSERT_TRUE(PasscodeStore::setPasscode("1470"));
    ASSERT_TRUE(PasscodeStore::setEnabled(true));
    show(std::make_shared<ui::ViewController>());
    Passcode::instance().setWindow_(window);
    Passcode::instance().validateApplicationPasscodeSettings();
    ASSERT_TRUE(driver.pumpUntilIdle());
    auto* screen = Passcode::instance().passcodeScreen();
    ASSERT_TRUE(screen);
    auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(driver.findId("PasscodeChecking"));
    ASSERT_TRUE(spinner);
    EXPECT_FALSE(spinner->isAnimating());

    // Held weakly: the step goes with the lock.
    std::weak_ptr<ui::ViewController> step = screen->sharedController();
    // Checks the entry, typing more keys while it runs; answers what the step said meanwhile.
    auto check = [&](const char* entry) {
        EXPECT_TRUE(driver.typeText(entry).isOk());
        std::string during = Passcode::instance().isLocked() ? "locked" : "unlocked";
        if (auto shown = std::dynamic_pointer_cast<VlxPasscodeViewCtrl>(step.lock())) {
            during += std::string(", ") + (shown->isChecking() ? "checking" : "done") + ", '" + shown->messageText()
                + "', " + (spinner->isAnimating() ? "spinning" : "still");
            (void)driver.typeText("9");
            driver.pressKey(ui::Key::Backspace);
            during += ", field " + shown->hiddenTextField().text();
        }
        EXPECT_TRUE(waitForPasscodeChecks(driver));
        return during;
    };
    EXPECT_EQ(check("1471"), "locked, checking, 'Checking…', spinning, field 1471");
    EXPECT_EQ(stepState(), "kPasscodeViewTypeLogin 'Invalid Password. Try Again!'");
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_EQ(screen->hiddenTextField().text(), "") << "the refused entry is cleared";
    EXPECT_EQ(check("1470"), "locked, checking, 'Checking…', spinning, field 1470");
    EXPECT_FALSE(Passcode::instance().isLocked());
}
