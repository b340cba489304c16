#include "platform/ui/AlertController.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/NoDestructor.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Font.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/LayoutView.h"
#include "platform/ui/detail/TitleButton.h"

namespace ui {

namespace {

    constexpr double kAlertWidth = 270;
    constexpr double kSheetMargin = 8;
    constexpr double kPadding = 16;
    constexpr double kTitleGap = 4; // between title and message
    constexpr double kButtonHeight = 44;
    constexpr double kButtonTitleInset = 4; // the least room on each side of a button's title
    constexpr double kCornerRadius = 13;
    constexpr double kFieldHeight = 24;
    constexpr double kFieldGap = 8; // above each text field
    constexpr double kTitleFontSize = 17;
    constexpr double kMessageFontSize = 13;
    constexpr double kLineStep = 20; // how far Up and Down scroll a message taller than its room
    constexpr double kLeastMessageRoom = 44; // a message never shrinks below about three lines
    const Color kAlertBackdropColor = Color::black().withAlpha(0.4);
    const Color kCardColor = Color::withWhite(0.97);
    const Color kSeparatorColor = Color::black().withAlpha(0.2);
    const Color kDestructiveColor = Color::fromRGBA8(255, 59, 48);

    // The alerts shown from windows of their own (show()), while they are up.
    std::vector<std::weak_ptr<AlertController>>& shownAlerts()
    {
        static base::NoDestructor<std::vector<std::weak_ptr<AlertController>>> alerts;
        return *alerts;
    }

    // The preferred action's title is bold.
    Font alertButtonFont(bool preferred)
    {
        return Font::systemFontOfSize(kTitleFontSize, preferred ? gfx::FontWeight::Semibold : gfx::FontWeight::Regular);
    }

    // A block of centred text that wraps: the alert's title and message.
    class TextBlock : public View {
    public:
        TextBlock(std::string text, Font font)
            : text_(std::move(text))
        {
            style_.font = font.description();
            style_.alignment = gfx::TextAlignment::Center;
            style_.maximumLines = 0;
            setUserInteractionEnabled(false);
        }
        void setTextColor(Color color) { style_.color = color; }
        std::string accessibilityLabel() const override { return text_; }
        Size sizeThatFits(Size size) const override
        {
            if (text_.empty())
                return { size.width, 0 };
            auto metrics = gfx::measureText(text_, style_, { size.width, 1e6 });
            return { size.width, std::ceil(metrics.size.height) };
        }
        void draw(gfx::Context& context, const Rect&) override { context.drawText(text_, bounds(), style_); }

    private:
        std::string text_;
        gfx::TextStyle style_;
    };

    // The message's room in the card. A message taller than the window allows scrolls here, so
    // that the title above and the buttons below stay in sight; then it is a stop of the keys,
    // which the arrows, Page Up, Page Down, Home and End scroll while a button has the focus too.
    class MessageScroller : public ScrollView {
    public:
        explicit MessageScroller(std::shared_ptr<TextBlock> message)
            : message_(std::move(message))
        {
            setShowsHorizontalScrollIndicator(false);
            setBounces(false);
            addSubview(message_);
        }
        bool isScrollable() const { return contentSize().height > bounds().height() + 0.5; }
        bool acceptsFocus() const override { return isScrollable(); }
        bool takesStrayArrows() const override { return isScrollable(); }
        std::string accessibilityLabel() const override { return message_->accessibilityLabel(); }
        bool handleOwnKey(const KeyEvent& event) override
        {
            if (!isScrollable() || !event.hasNoModifiers())
                return false;
            if (event.key != Key::Up && event.key != Key::Down)
                return scrollByKey(event.key);
            double step = event.key == Key::Down ? kLineStep : -kLineStep;
            double y = std::clamp(contentOffset().y + step, minimumContentOffset().y, maximumContentOffset().y);
            setContentOffset({ contentOffset().x, y });
            return true;
        }

    private:
        std::shared_ptr<TextBlock> message_;
    };

    struct CardParts {
        std::shared_ptr<View> card;
        std::shared_ptr<TextBlock> title;
        std::shared_ptr<MessageScroller> messageRoom;
        std::shared_ptr<TextBlock> message;
        std::vector<std::shared_ptr<TextField>> fields;
        std::vector<std::shared_ptr<detail::TitleButton>> buttons;
        bool sideBySide = false;
        bool sheet = false;
    };

    // Sets the frames of the card's parts from the top down, the message in a room of
    // `messageRoom`; answers the card's height.
    double placeParts(const CardParts& parts, double width, double messageRoom)
    {
        double textWidth = width - 2 * kPadding;
        double y = kPadding;
        double titleHeight = parts.title->sizeThatFits({ textWidth, 1e6 }).height;
        parts.title->setFrame(Rect(kPadding, y, textWidth, titleHeight));
        if (titleHeight > 0)
            y += titleHeight + kTitleGap;
        double messageHeight = parts.message->sizeThatFits({ textWidth, 1e6 }).height;
        parts.message->setFrame(Rect(0, 0, textWidth, messageHeight));
        parts.messageRoom->setContentSize({ textWidth, messageHeight });
        parts.messageRoom->setFrame(Rect(kPadding, y, textWidth, messageRoom));
        parts.messageRoom->keepContentOffsetWithinLimits();
        if (messageHeight > 0)
            y += messageRoom + kTitleGap;
        for (auto& field : parts.fields) {
            y += kFieldGap;
            field->setFrame(Rect(kPadding, y, textWidth, kFieldHeight));
            y += kFieldHeight;
        }
        y += kPadding - kTitleGap;
        if (parts.sideBySide) {
            parts.buttons[0]->setFrame(Rect(0, y, width / 2, kButtonHeight));
            parts.buttons[1]->setFrame(Rect(width / 2, y, width / 2, kButtonHeight));
            return y + kButtonHeight;
        }
        for (auto& button : parts.buttons) {
            button->setFrame(Rect(0, y, width, kButtonHeight));
            y += kButtonHeight;
        }
        return y;
    }

    // Lays the card out in the backdrop `view`, centred (an alert) or at the foot (an action
    // sheet). A card taller than the window's room (inside its safe area and margins) gives its
    // message less room, where the message scrolls; the title and the buttons stay whole.
    void layOutCard(const CardParts& parts, View& view)
    {
        Rect bounds = view.bounds();
        double width = parts.sheet ? bounds.width() - 2 * kSheetMargin : kAlertWidth;
        double messageHeight = parts.message->sizeThatFits({ width - 2 * kPadding, 1e6 }).height;
        double height = placeParts(parts, width, messageHeight);
        EdgeInsets safe = view.safeAreaInsets();
        double room = bounds.height() - safe.top - safe.bottom - 2 * kSheetMargin;
        if (height > room && messageHeight > 0) {
            double messageRoom = std::max(std::min(messageHeight, kLeastMessageRoom), messageHeight - (height - room));
            height = placeParts(parts, width, messageRoom);
        }
        double x = (bounds.width() - width) / 2;
        double top = parts.sheet ? bounds.height() - safe.bottom - kSheetMargin - height
                                 : std::max((bounds.height() - height) / 2, safe.top + kSheetMargin);
        parts.card->setFrame(Rect(x, top, width, height));
    }

} // namespace

std::shared_ptr<AlertController> AlertController::alertControllerWithTitle(
    std::string title, std::string message, AlertControllerStyle style)
{
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle style)
    : message_(std::move(message))
    , style_(style)
{
    setTitle(std::move(title));
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

AlertController::~AlertController() = default;

void AlertController::addAction(std::shared_ptr<AlertAction> action)
{
    if (action)
        actions_.push_back(std::move(action));
}

bool AlertController::buttonsSideBySide() const
{
    // Two buttons of an alert share a row when both titles fit their half; a longer title
    // ("Delete Both Sides") puts them in a column, where each has the whole width.
    if (style_ != AlertControllerStyle::Alert || actions_.size() != 2)
        return false;
    auto preferred = preferredAction();
    return std::all_of(actions_.begin(), actions_.end(), [&preferred](const auto& action) {
        auto probe = std::make_shared<detail::TitleButton>(action->title(), alertButtonFont(action == preferred));
        return probe->sizeThatFits({ 1e6, kButtonHeight }).width <= kAlertWidth / 2 - 2 * kButtonTitleInset;
    });
}

std::vector<std::shared_ptr<AlertAction>> AlertController::actionsInShownOrder() const
{
    // Cancel goes last in a column and first (on the left) in a pair of side-by-side buttons.
    auto ordered = actions_;
    bool pair = buttonsSideBySide();
    std::stable_partition(ordered.begin(), ordered.end(),
        [pair](auto& action) { return (action->style() == AlertActionStyle::Cancel) == pair; });
    return ordered;
}

std::shared_ptr<AlertAction> AlertController::preferredAction() const
{
    if (preferredAction_)
        return preferredAction_;
    // An alert that asks for text takes it by Enter: what was typed would be lost by the cancel.
    if (!textFields_.empty()) {
        for (const auto& action : actions_) {
            if (action->style() != AlertActionStyle::Cancel)
                return action;
        }
    }
    return cancelAction();
}

std::shared_ptr<AlertAction> AlertController::cancelAction() const
{
    for (const auto& action : actions_) {
        if (action->style() == AlertActionStyle::Cancel)
            return action;
    }
    return actions_.size() == 1 ? actions_.front() : nullptr;
}

void AlertController::addTextFieldWithConfigurationHandler(std::function<void(TextField&)> configurationHandler)
{
    assert(style_ == AlertControllerStyle::Alert && "only alerts hold text fields");
    assert(!viewIfLoaded() && "text fields are added before the alert is shown");
    const auto& appearance = ui::Appearance::alert();
    auto field = std::make_shared<TextField>();
    field->setBorderStyle(TextBorderStyle::Line);
    field->setBackgroundColor(appearance.fieldBackgroundColor.value_or(Color::white()));
    if (appearance.fieldTextColor)
        field->setTextColor(*appearance.fieldTextColor);
    field->setFont(Font::systemFontOfSize(kMessageFontSize));
    if (configurationHandler)
        configurationHandler(*field);
    textFields_.push_back(std::move(field));
}

void AlertController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (style_ == AlertControllerStyle::Alert)
        HeldInput::alertShown();
}

void AlertController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (!textFields_.empty())
        (void)textFields_.front()->becomeFirstResponder();
}

void AlertController::loadView()
{
    const auto& appearance = ui::Appearance::alert();
    auto backdrop = std::make_shared<detail::LayoutView>(Screen::main().bounds());
    backdrop->setBackgroundColor(kAlertBackdropColor);
    auto card = std::make_shared<View>();
    card->setBackgroundColor(appearance.backgroundColor.value_or(kCardColor));
    card->layer().setCornerRadius(kCornerRadius);
    card->setClipsToBounds(true);
    backdrop->addSubview(card);

    auto titleBlock
        = std::make_shared<TextBlock>(title(), Font::systemFontOfSize(kTitleFontSize, gfx::FontWeight::Semibold));
    auto messageBlock = std::make_shared<TextBlock>(message_, Font::systemFontOfSize(kMessageFontSize));
    if (appearance.textColor) {
        titleBlock->setTextColor(*appearance.textColor);
        messageBlock->setTextColor(*appearance.textColor);
    }
    auto messageRoom = std::make_shared<MessageScroller>(messageBlock);
    card->addSubview(titleBlock);
    card->addSubview(messageRoom);
    for (auto& field : textFields_)
        card->addSubview(field);

    std::vector<std::shared_ptr<detail::TitleButton>> buttons;
    std::weak_ptr<ViewController> weakSelf = sharedController();
    auto preferred = preferredAction();
    auto cancel = cancelAction();
    for (auto& action : actionsInShownOrder()) {
        bool isPreferred = action == preferred;
        auto button = std::make_shared<detail::TitleButton>(action->title(), alertButtonFont(isPreferred));
        // The button drawn bold is the one Enter presses; Escape presses the cancel action's.
        unsigned roles
            = (isPreferred ? unsigned(KeyRole::Default) : 0) | (action == cancel ? unsigned(KeyRole::Cancel) : 0);
        button->setKeyRole(KeyRole(roles));
        if (action->style() == AlertActionStyle::Destructive)
            button->setTitleColor(appearance.destructiveColor.value_or(kDestructiveColor));
        else if (appearance.tintColor)
            button->setTitleColor(appearance.tintColor);
        button->setEnabled(action->isEnabled());
        button->addAction(
            [weakSelf, action](Control&) {
                if (auto self = std::static_pointer_cast<AlertController>(weakSelf.lock()))
                    self->actionTapped(action);
            },
            ControlEvents::TouchUpInside);
        card->addSubview(button);
        buttons.push_back(button);
    }

    stackedButtons_.clear();
    if (!buttonsSideBySide())
        stackedButtons_.assign(buttons.begin(), buttons.end());
    messageRoom_ = messageRoom;
    CardParts parts { card, titleBlock, messageRoom, messageBlock, textFields_, std::move(buttons), buttonsSideBySide(),
        style_ == AlertControllerStyle::ActionSheet };
    backdrop->setLayoutHandler([parts = std::move(parts)](View& view) { layOutCard(parts, view); });
    setView(backdrop);
}

bool AlertController::saysTheSameAs(const AlertController& other) const
{
    auto sameAction = [](const auto& a, const auto& b) { return a->title() == b->title() && a->style() == b->style(); };
    return title() == other.title() && message_ == other.message_ && textFields_.empty() && other.textFields_.empty()
        && std::equal(actions_.begin(), actions_.end(), other.actions_.begin(), other.actions_.end(), sameAction);
}

void AlertController::withdraw()
{
    answered_ = true;
    auto cancel = cancelAction();
    dismissViewController(false, [cancel] {
        if (cancel && cancel->handler())
            cancel->handler()(*cancel);
    });
}

void AlertController::show(bool animated)
{
    if (alertWindow_ || isBeingPresented())
        return;
    // The same message shown again replaces the one up, which is withdrawn: one answer is asked
    // for, not one for each time it was said.
    std::erase_if(shownAlerts(), [](const auto& shown) { return shown.expired(); });
    bool replaces = false;
    for (const auto& shown : std::vector(shownAlerts())) {
        auto other = shown.lock();
        if (!other || other.get() == this || !other->alertWindow_ || other->answered_ || !saysTheSameAs(*other))
            continue;
        other->withdraw();
        replaces = true;
    }
    auto window = std::make_shared<Window>(Screen::main().bounds());
    // Above every window but a shield (an app lock), which stays on top.
    WindowLevel top = kWindowLevelNormal;
    for (const auto& shown : Screen::main().windows())
        if (shown->windowLevel() < kWindowLevelShield)
            top = std::max(top, shown->windowLevel());
    window->setWindowLevel(std::max(top + 1, kWindowLevelAlert));
    if (auto* key = Screen::main().keyWindow())
        window->setTintColor(key->tintColor());
    auto root = std::make_shared<ViewController>();
    setRootViewController(*window, root);
    window->makeKeyAndVisible();
    alertWindow_ = window;
    shownAlerts().push_back(std::static_pointer_cast<AlertController>(sharedController()));
    // In the place of the one it replaces, without coming in anew.
    root->presentViewController(sharedController(), animated && !replaces);
}

void AlertController::actionTapped(const std::shared_ptr<AlertAction>& action)
{
    if (answered_ || !action->isEnabled())
        return;
    answered_ = true;
    auto self = sharedController();
    dismissViewController(true, [action] {
        if (action->handler())
            action->handler()(*action);
    });
}

bool AlertController::keyDown(const KeyEvent& event)
{
    auto room = std::static_pointer_cast<MessageScroller>(messageRoom_.lock());
    bool step = (event.key == Key::Up || event.key == Key::Down) && event.hasNoModifiers() && !answered_
        && !(room && room->isScrollable()) && stackedButtons_.size() > 1 && isViewLoaded() && view()->window();
    if (!step)
        return ViewController::keyDown(event);
    auto& focus = view()->window()->keyboardFocus();
    std::vector<std::shared_ptr<View>> buttons;
    for (const auto& weak : stackedButtons_) {
        auto button = weak.lock();
        if (button && button->isShownForInput() && button->acceptsFocus())
            buttons.push_back(button);
    }
    if (buttons.empty())
        return ViewController::keyDown(event);
    const auto count = std::ptrdiff_t(buttons.size());
    auto at = std::find_if(
        buttons.begin(), buttons.end(), [&](const auto& button) { return button.get() == focus.focusedView(); });
    std::ptrdiff_t index;
    if (at == buttons.end())
        index = event.key == Key::Down ? 0 : count - 1;
    else
        index = ((at - buttons.begin()) + (event.key == Key::Down ? 1 : -1) + count) % count;
    (void)focus.focus(*buttons[std::size_t(index)], KeyboardFocus::Cause::Keyboard);
    return true;
}

void AlertController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    if (!alertWindow_)
        return;
    auto window = std::move(alertWindow_);
    window->setHidden(true);
    setRootViewController(*window, nullptr);
}

} // namespace ui
