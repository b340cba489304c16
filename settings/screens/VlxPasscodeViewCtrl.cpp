#include "settings/screens/VlxPasscodeViewCtrl.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include <sodium.h>

#include "platform/base/Defaults.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

#include "interface/AppThemeConfig.h"
#include "interface/ParentViewRefresher.h"
#include "settings/PasscodeStore.h"
#include "settings/screens/SettingsScreenStyle.h"

namespace {

constexpr double kPanelWidth = 320;
constexpr double kPanelHeight = 240;
constexpr double kBoxSize = 60;
constexpr double kBoxTop = 60;
constexpr double kMessageHeight = 40;
constexpr double kBoxLefts[] = { 25, 95, 165, 235 };
// The message colour is a fixed slate that reads on every theme's background.
constexpr ui::Color kMessageColor { 0.298, 0.331, 0.424, 1 };
// The spinner of a running check sits under the message, in the middle of the panel.
constexpr double kCheckingTop = 180;

std::atomic<int> checksRunning { 0 };

// The field that takes the digits. It lies over the four boxes and draws nothing of its own (the
// boxes show the digits), so that it is the step's stop of the keys where the digits are: Tab
// comes back to it from Back, with the ring round the boxes. Digits go in at its end and leave
// from its end (the boxes show them in that order), so the keys that would move a caret
// elsewhere mean nothing here and pass on to the step: an Alt+Left that moved it used to put the
// next digits in front.
class PasscodeEntryField : public ui::TextField {
public:
    using ui::TextField::TextField;

    void draw(gfx::Context&, const ui::Rect&) override { }

    bool keyDown(const ui::KeyEvent& event) override
    {
        switch (event.key) {
        case ui::Key::Left:
        case ui::Key::Right:
        case ui::Key::Up:
        case ui::Key::Down:
        case ui::Key::Home:
        case ui::Key::End:
        case ui::Key::PageUp:
        case ui::Key::PageDown:
            return ui::Responder::keyDown(event);
        default:
            return ui::TextField::keyDown(event);
        }
    }
};

bool isDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void wipe(std::string& text)
{
    if (!text.empty())
        sodium_memzero(text.data(), text.size());
    text.clear();
}

// What the lock screen says when the passcode file keeps it from checking any entry: which file,
// and how to get in.
std::string textFor(PasscodeStore::FileProblem problem)
{
    auto file = PasscodeStore::file().string();
    switch (problem) {
    case PasscodeStore::FileProblem::None:
        break;
    case PasscodeStore::FileProblem::Missing:
        // Named as the user finds it among Tallibo's folders; how the lock is turned off by hand
        // is for the README, which names the setting.
        return base::L("The file that keeps your passcode, %@ in Tallibo's %@ folder, is missing, so your passcode "
                       "cannot be checked. Put the file back to unlock. The README that comes with Tallibo explains "
                       "how to turn the lock off instead.",
            { PasscodeStore::file().filename().string(), PasscodeStore::file().parent_path().filename().string() });
    case PasscodeStore::FileProblem::Unreadable:
        return base::L("The passcode file %@ cannot be read. Remove that file to turn the lock off.", { file });
    case PasscodeStore::FileProblem::FolderUnusable:
        return base::L("Your passcode cannot be checked: %@, the folder that keeps it and your settings, is not a "
                       "folder Tallibo can use. Put the folder back as it was to unlock; removing what is in its "
                       "place turns the lock off.",
            { PasscodeStore::file().parent_path().string() });
    }
    return "";
}

std::string titleFor(const std::string& type)
{
    if (type == VlxPasscodeViewCtrl::kPasscodeViewTypeNew)
        return base::L("Enter New Passcode");
    if (type == VlxPasscodeViewCtrl::kPasscodeViewTypeChange)
        return base::L("Enter old Passcode");
    if (type == VlxPasscodeViewCtrl::kPasscodeViewTypeNewRe || type == VlxPasscodeViewCtrl::kPasscodeViewTypeValidateRe
        || type == VlxPasscodeViewCtrl::kPasscodeViewTypeChangeRe)
        return base::L("Re-type Passcode");
    return base::L("Enter your Passcode");
}

} // namespace

VlxPasscodeViewCtrl::~VlxPasscodeViewCtrl()
{
    wipe(enteredPassCode_);
    wipe(reEnteredPassCode_);
}

void VlxPasscodeViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    navigationItem().setHidesBackButton(true);
    setTitle(base::L("Tallibo"));
    auto theme = AppThemeConfig::instance().getTheme();
    std::weak_ptr<VlxPasscodeViewCtrl> weak = std::static_pointer_cast<VlxPasscodeViewCtrl>(sharedController());
    if (passViewType_ != kPasscodeViewTypeLogin && canBeCancelled()) {
        SettingsScreenStyle::addBackButton(*this, 5, [weak] {
            if (auto self = weak.lock())
                self->cancelPasswordView();
        });
    }
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);

    passwordMainView_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { kPanelWidth, kPanelHeight } });
    passwordMainView_->setTag(kPanelTag);
    passwordMainView_->setBackgroundColor(ui::Color::clear());
    view()->addSubview(passwordMainView_);

    for (std::size_t i = 0; i < kPasscodeLength; ++i) {
        auto box = std::make_shared<ui::TextField>(ui::Rect { { kBoxLefts[i], kBoxTop }, { kBoxSize, kBoxSize } });
        box->setTag(kFirstBoxTag + int(i));
        // The boxes take the theme's field colours, light or dark as the theme is.
        box->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
        box->setTextColor(theme->fg_color_set_.text_font_color_);
        box->setTextAlignment(ui::TextAlignment::Center);
        box->setFont(ui::Font::systemFontOfSize(41));
        box->setSecureTextEntry(true);
        box->setUserInteractionEnabled(false);
        box->layer().setBorderWidth(1);
        box->layer().setBorderColor(theme->fg_color_set_.detail_text_font_color_);
        box->setKeyboardType(ui::KeyboardType::NumberPad);
        box->setAccessibilityIdentifier("PasscodeBox" + std::to_string(i + 1));
        passwordMainView_->addSubview(box);
        boxes_[i] = box;
    }

    titleLabel_ = std::make_shared<ui::Label>(ui::Rect { { 25, 22 }, { 270, 30 } });
    titleLabel_->setTag(kTitleTag);
    titleLabel_->setFont(ui::Font::named("Avenir-Book", 14));
    titleLabel_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    titleLabel_->setShadowColor(ui::Color::white());
    titleLabel_->setShadowOffset({ 0, 1 });
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setText(titleFor(passViewType_));
    passwordMainView_->addSubview(titleLabel_);

    messageLabel_ = std::make_shared<ui::Label>(ui::Rect { { 25, 130 }, { 270, kMessageHeight } });
    messageLabel_->setTag(kMessageTag);
    messageLabel_->setFont(ui::Font::named("Avenir-Book", 16));
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setLineBreakMode(ui::LineBreakMode::WordWrapping);
    messageLabel_->setTextAlignment(ui::TextAlignment::Center);
    messageLabel_->setTextColor(kMessageColor);
    messageLabel_->setShadowColor(ui::Color::white());
    messageLabel_->setShadowOffset({ 0, 1 });
    passwordMainView_->addSubview(messageLabel_);

    checkingIndicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
    auto spinner = checkingIndicator_->sizeThatFits({});
    checkingIndicator_->setFrame({ { (kPanelWidth - spinner.width) / 2, kCheckingTop }, spinner });
    checkingIndicator_->setAccessibilityIdentifier("PasscodeChecking");
    passwordMainView_->addSubview(checkingIndicator_);

    // Over the boxes, which echo the keystrokes it receives.
    const double boxesWidth = kBoxLefts[kPasscodeLength - 1] + kBoxSize - kBoxLefts[0];
    hiddenTextField_
        = std::make_shared<PasscodeEntryField>(ui::Rect { { kBoxLefts[0], kBoxTop }, { boxesWidth, kBoxSize } });
    hiddenTextField_->setTag(kHiddenFieldTag);
    hiddenTextField_->setKeyboardType(ui::KeyboardType::NumberPad);
    hiddenTextField_->setBorderStyle(ui::TextBorderStyle::None);
    hiddenTextField_->setBackgroundColor(ui::Color::clear());
    hiddenTextField_->setAccessibilityIdentifier("PasscodeField");
    // The ring's name for the field is the step's prompt, as a person would say what it takes;
    // never the digits typed.
    hiddenTextField_->setAccessibilityLabel(titleFor(passViewType_));
    hiddenTextField_->setDelegate(std::static_pointer_cast<VlxPasscodeViewCtrl>(sharedController()));
    hiddenTextField_->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->showNextPage();
        },
        ui::ControlEvents::EditingChanged);
    passwordMainView_->addSubview(hiddenTextField_);
    // A click beside the digit boxes must not leave the step without its keys.
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->setCancelsTouchesInView(false);
    tap->addTarget([weak](ui::GestureRecognizer&) {
        auto self = weak.lock();
        if (!self)
            return;
        base::trace("Passcode step tapped");
        if (!self->hiddenTextField_->isFirstResponder())
            (void)self->hiddenTextField_->becomeFirstResponder();
    });
    view()->addGestureRecognizer(tap);
    if (passViewType_ == kPasscodeViewTypeLogin)
        showFileProblem(PasscodeStore::fileProblem());
}

bool VlxPasscodeViewCtrl::canBeCancelled() const
{
    auto delegate = delegate_.lock();
    return !delegate || delegate->passcodeFlowCanBeCancelled();
}

// The keys that go back elsewhere take nothing away here when the flow must run to its end: the
// lock would otherwise be left without its step, showing nothing and taking no code.
bool VlxPasscodeViewCtrl::keyDown(const ui::KeyEvent& event)
{
    bool escape = event.key == ui::Key::Escape;
    bool altLeft = event.key == ui::Key::Left && event.alt;
    if ((escape || altLeft) && !canBeCancelled()) {
        base::trace(std::string("Passcode step kept for ") + (escape ? "Escape" : "Alt+Left"));
        return true;
    }
    return ui::ViewController::keyDown(event);
}

void VlxPasscodeViewCtrl::viewWillAppear(bool)
{
    passwordMainView_->setFrame(
        ui::Rect { { (view()->bounds().size.width - kPanelWidth) / 2, 0 }, { kPanelWidth, kPanelHeight } });
}

void VlxPasscodeViewCtrl::viewDidAppear(bool)
{
    base::trace("Passcode step shown: " + passViewType_);
    ui::Animator::animateWithDurationUsingSpring(0.7, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [field = hiddenTextField_] { (void)field->becomeFirstResponder(); });
}

void VlxPasscodeViewCtrl::viewWillDisappear(bool)
{
    ParentViewRefresher::refresh(presentingViewController());
}

std::string VlxPasscodeViewCtrl::titleText() const
{
    return titleLabel_ ? titleLabel_->text() : "";
}

std::string VlxPasscodeViewCtrl::messageText() const
{
    return messageLabel_ ? messageLabel_->text() : "";
}

bool VlxPasscodeViewCtrl::textFieldShouldChangeCharactersInRange(
    ui::TextField& field, ui::TextRange range, const std::string& replacement)
{
    if (checking_ || !isDigits(replacement))
        return false;
    std::string text = field.text();
    range.location = std::min(range.location, text.size());
    range.length = std::min(range.length, text.size() - range.location);
    text.replace(range.location, range.length, replacement);
    wipe(enteredPassCode_);
    enteredPassCode_ = text;
    wipe(text);
    // Box i shows the i-th digit typed, so a deletion clears the last box and a pasted run of
    // digits fills one box each; digits past the fourth show nowhere.
    for (std::size_t i = 0; i < kPasscodeLength; ++i)
        boxes_[i]->setText(i < enteredPassCode_.size() ? enteredPassCode_.substr(i, 1) : "");
    return true;
}

bool VlxPasscodeViewCtrl::validatePassword() const
{
    return PasscodeStore::matches(enteredPassCode_);
}

void VlxPasscodeViewCtrl::clearEntry()
{
    for (auto& box : boxes_)
        box->setText("");
    hiddenTextField_->setText("");
    wipe(enteredPassCode_);
}

void VlxPasscodeViewCtrl::showInvalidPasswordMsg()
{
    clearEntry();
    setMessage(base::L("Invalid Password. Try Again!"));
}

void VlxPasscodeViewCtrl::showFileProblem(PasscodeStore::FileProblem problem)
{
    if (problem == PasscodeStore::FileProblem::None)
        return;
    clearEntry();
    setMessage(textFor(problem));
    base::trace(std::string("Passcode file problem shown: ")
        + (problem == PasscodeStore::FileProblem::Missing           ? "missing"
                : problem == PasscodeStore::FileProblem::Unreadable ? "unreadable"
                                                                    : "unusable folder"));
}

// The label grows downwards to hold a long message; a short one keeps the height it was made with.
void VlxPasscodeViewCtrl::setMessage(const std::string& text)
{
    messageLabel_->setText(text);
    auto frame = messageLabel_->frame();
    frame.size.height = std::max(kMessageHeight, messageLabel_->sizeThatFits({ frame.size.width, 0 }).height);
    messageLabel_->setFrame(frame);
}

void VlxPasscodeViewCtrl::setPasscodeNotMatchErr()
{
    loadViewIfNeeded();
    clearEntry();
    setMessage(base::L("Passcodes did not match. Try Again!"));
}

void VlxPasscodeViewCtrl::cancelPasswordView()
{
    clearEntry();
    close();
}

// A presented flow is dismissed; a flow that the app lock put straight into its window is taken
// away by the lock when the delegate hears of the outcome.
void VlxPasscodeViewCtrl::close()
{
    auto* navigation = navigationController();
    ui::ViewController* outer = navigation ? static_cast<ui::ViewController*>(navigation) : this;
    if (outer->presentingViewController())
        outer->dismissViewController(true);
}

void VlxPasscodeViewCtrl::showNextPage()
{
    if (hiddenTextField_->text().size() != kPasscodeLength)
        return;
    auto self = sharedController();
    auto* navigation = navigationController();
    const auto& type = passViewType_;
    if (type == kPasscodeViewTypeLogin || type == kPasscodeViewTypeValidate || type == kPasscodeViewTypeChange) {
        checkEntry();
    } else if (type == kPasscodeViewTypeNew) {
        pushNext(kPasscodeViewTypeNewRe);
    } else if (type == kPasscodeViewTypeNewRe) {
        if (enteredPassCode_ != reEnteredPassCode_) {
            auto& stack = navigation->viewControllers();
            if (stack.size() >= 2) {
                auto previous = std::dynamic_pointer_cast<VlxPasscodeViewCtrl>(stack[stack.size() - 2]);
                if (previous)
                    previous->setPasscodeNotMatchErr();
                (void)navigation->popToViewController(stack[stack.size() - 2].get(), true);
            }
            return;
        }
        // The hash first: a lock turned on without a passcode to check would keep everyone out.
        storeChange(
            [digits = enteredPassCode_]() mutable {
                bool stored = PasscodeStore::setPasscode(digits) && PasscodeStore::setEnabled(true);
                wipe(digits);
                return stored;
            },
            base::L("The passcode could not be saved. Try Again!"),
            [](VlxPasscodeViewCtrl& step) {
                base::trace("Passcode set");
                auto delegate = step.delegate_.lock();
                step.close();
                if (delegate)
                    delegate->passcodeDidSet();
            });
    } else if (type == kPasscodeViewTypeValidateRe || type == kPasscodeViewTypeChangeRe) {
        if (enteredPassCode_ != reEnteredPassCode_) {
            auto root = navigation
                ? std::dynamic_pointer_cast<VlxPasscodeViewCtrl>(navigation->viewControllers().front())
                : nullptr;
            if (root)
                root->setPasscodeNotMatchErr();
            if (navigation)
                (void)navigation->popToRootViewController(true);
            return;
        }
        if (type == kPasscodeViewTypeChangeRe) {
            pushNext(kPasscodeViewTypeNew);
            return;
        }
        storeChange([] { return PasscodeStore::setEnabled(!PasscodeStore::isEnabled()); },
            base::L("The change could not be saved. Try Again!"), [](VlxPasscodeViewCtrl& step) { step.close(); });
    }
}

void VlxPasscodeViewCtrl::storeChange(
    std::function<bool()> change, std::string failure, std::function<void(VlxPasscodeViewCtrl&)> stored)
{
    clearEntry();
    checking_ = true;
    checkingIndicator_->startAnimating();
    ++checksRunning;
    std::weak_ptr<VlxPasscodeViewCtrl> weak = std::static_pointer_cast<VlxPasscodeViewCtrl>(sharedController());
    base::Dispatch::global().async(
        [weak, change = std::move(change), failure = std::move(failure), stored = std::move(stored)]() mutable {
            const bool changed = change();
            base::Dispatch::main().async([weak, changed, failure = std::move(failure), stored = std::move(stored)] {
                --checksRunning;
                auto self = weak.lock();
                if (!self)
                    return; // the step was taken away meanwhile
                self->checking_ = false;
                self->checkingIndicator_->stopAnimating();
                if (!changed) {
                    self->setMessage(failure);
                    return;
                }
                stored(*self);
            });
        });
}

int VlxPasscodeViewCtrl::checksInFlight()
{
    return checksRunning;
}

void VlxPasscodeViewCtrl::checkEntry()
{
    checking_ = true;
    setMessage(base::L("Checking…"));
    checkingIndicator_->startAnimating();
    ++checksRunning;
    std::weak_ptr<VlxPasscodeViewCtrl> weak = std::static_pointer_cast<VlxPasscodeViewCtrl>(sharedController());
    // The hash takes long enough to freeze the window: it runs in the background, on a copy of
    // the digits that is wiped there.
    base::Dispatch::global().async([weak, digits = enteredPassCode_]() mutable {
        bool matched = PasscodeStore::matches(digits);
        wipe(digits);
        // An entry that could not be checked is not called wrong.
        auto problem = matched ? PasscodeStore::FileProblem::None : PasscodeStore::fileProblem();
        base::Dispatch::main().async([weak, matched, problem] {
            --checksRunning;
            auto self = weak.lock();
            if (!self)
                return; // the step was taken away meanwhile
            self->checking_ = false;
            self->checkingIndicator_->stopAnimating();
            self->setMessage("");
            self->entryChecked(matched, problem);
        });
    });
}

void VlxPasscodeViewCtrl::entryChecked(bool matched, PasscodeStore::FileProblem problem)
{
    const auto& type = passViewType_;
    if (!matched && problem != PasscodeStore::FileProblem::None) {
        base::trace("Passcode not checked");
        showFileProblem(problem);
        return;
    }
    if (!matched) {
        if (type == kPasscodeViewTypeLogin)
            base::trace("Passcode refused");
        showInvalidPasswordMsg();
        return;
    }
    if (type != kPasscodeViewTypeLogin) {
        pushNext(type == kPasscodeViewTypeValidate ? kPasscodeViewTypeValidateRe : kPasscodeViewTypeChangeRe);
        return;
    }
    base::trace("Passcode accepted");
    clearEntry();
    close();
    if (auto delegate = delegate_.lock())
        delegate->passcodeDidMatchedSuccessfully();
}

void VlxPasscodeViewCtrl::pushNext(const char* type)
{
    auto next = std::make_shared<VlxPasscodeViewCtrl>();
    next->setPassViewType_(type);
    next->setReEnteredPassCode_(enteredPassCode_);
    next->setDelegate_(delegate_);
    clearEntry();
    if (auto* navigation = navigationController())
        navigation->pushViewController(next, true);
}
