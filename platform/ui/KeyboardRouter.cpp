#include "platform/ui/KeyboardRouter.h"

#include <algorithm>

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/KeyboardActions.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/detail/KeyboardSteps.h"

namespace ui {

namespace {

    bool noModifiers(const KeyEvent& event)
    {
        return !event.control && !event.alt && !event.shift;
    }

    bool takesTypedText(const Responder& responder)
    {
        return !dynamic_cast<const TakesNoTypedText*>(&responder);
    }

    // The button of an alert that stands for `action`: its title is the action's.
    Control* buttonOf(View& view, const AlertAction& action)
    {
        if (auto* control = dynamic_cast<Control*>(&view); control && control->accessibilityLabel() == action.title())
            return control;
        for (const auto& subview : view.subviews()) {
            if (auto* found = buttonOf(*subview, action))
                return found;
        }
        return nullptr;
    }

    // Enter (`preferred`) or Escape on an alert: as a click on the button of its preferred action
    // (the only one that does not cancel) or its cancel action (else its only one). Escape does
    // nothing else under an alert, which is left by its buttons only.
    bool answerAlert(AlertController& alert, bool preferred)
    {
        std::shared_ptr<AlertAction> chosen;
        int others = 0;
        for (const auto& action : alert.actions()) {
            bool cancels = action->style() == AlertActionStyle::Cancel;
            if (preferred && !cancels) {
                chosen = action;
                ++others;
            } else if (!preferred && cancels) {
                chosen = action;
            }
        }
        if (preferred && others != 1)
            chosen.reset();
        if (!preferred && !chosen && alert.actions().size() == 1)
            chosen = alert.actions().front();
        Control* button = chosen && alert.viewIfLoaded() ? buttonOf(*alert.viewIfLoaded(), *chosen) : nullptr;
        if (!button || !button->isEnabled())
            return !preferred;
        auto keep = alert.sharedController();
        button->sendActionsForControlEvents(ControlEvents::TouchUpInside);
        return true;
    }

    // The controller of the front-most screen shown in `view`'s tree (later subviews lie over
    // earlier ones).
    ViewController* frontController(View& view)
    {
        if (view.isHidden() || view.alpha() < 0.01 || !view.isUserInteractionEnabled())
            return nullptr;
        const auto& subviews = view.subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            if (auto* controller = frontController(**it))
                return controller;
        }
        return dynamic_cast<ViewController*>(view.owningController());
    }

    std::shared_ptr<Responder> keyWindowFirstResponder()
    {
        Window* key = Screen::main().keyWindow();
        Responder* responder = key ? key->firstResponder() : nullptr;
        return responder ? responder->shared_from_this() : nullptr;
    }

    SearchBar* searchBarOf(const View* view)
    {
        for (; view; view = view->superview()) {
            if (auto* bar = dynamic_cast<const SearchBar*>(view))
                return const_cast<SearchBar*>(bar);
        }
        return nullptr;
    }

    // The screen's search field: the first text field of the chain inside a search bar.
    TextField* searchField(const std::vector<View*>& chain)
    {
        for (View* stop : chain) {
            if (auto* field = dynamic_cast<TextField*>(stop); field && searchBarOf(field))
                return field;
        }
        return nullptr;
    }

    // The stop the arrows move when nothing steppable is focused: the chain's first list or picker.
    // The view of `view`'s window that holds it (a screen, or a popup laid over the screens).
    const View* layerOf(const View& view)
    {
        const View* layer = &view;
        while (layer->superview() && layer->superview()->superview())
            layer = layer->superview();
        return layer;
    }

    // Whether `stop` lies in the layer of the key window whose view has the keyboard (any layer
    // when none has it): a popup that took the keyboard leaves the lists behind it alone, also
    // while its opening animation lets clicks through.
    bool inKeyboardLayer(const View& stop)
    {
        Window* window = stop.window();
        auto* responder = window ? dynamic_cast<View*>(window->firstResponder()) : nullptr;
        return !responder || layerOf(*responder) == layerOf(stop);
    }

    View* primarySteppable(const std::vector<View*>& chain)
    {
        for (View* stop : chain) {
            if (detail::isSteppable(*stop) && inKeyboardLayer(*stop))
                return stop;
        }
        return nullptr;
    }

    // Enter in a search field whose list shows one row (or item): that row is picked.
    bool pickTheOnlyResult(const std::vector<View*>& chain)
    {
        View* list = primarySteppable(chain);
        if (auto* table = dynamic_cast<TableView*>(list)) {
            int rows = 0;
            std::optional<IndexPath> only;
            for (int section = 0; section < table->numberOfSections(); ++section) {
                rows += table->numberOfRowsInSection(section);
                if (table->numberOfRowsInSection(section) > 0 && !only)
                    only = IndexPath::forRow(0, section);
            }
            if (rows != 1)
                return false;
            detail::chooseRow(*table, *only);
            return true;
        }
        if (auto* collection = dynamic_cast<CollectionView*>(list)) {
            int items = 0;
            std::optional<IndexPath> only;
            for (int section = 0; section < collection->numberOfSections(); ++section) {
                items += collection->numberOfItemsInSection(section);
                if (collection->numberOfItemsInSection(section) > 0 && !only)
                    only = IndexPath::forItem(0, section);
            }
            if (items != 1)
                return false;
            detail::chooseItem(*collection, *only);
            return true;
        }
        return false;
    }

    // Escape in a search field: as the bar's Cancel where it shows one; else the typed text goes
    // (as deleting it would) and the field lets go of the keyboard.
    bool cancelSearch(TextField& field)
    {
        SearchBar* bar = searchBarOf(&field);
        if (!bar)
            return false;
        auto keep = bar->sharedView();
        if (bar->showsCancelButton()) {
            bar->cancelButton().sendActionsForControlEvents(ControlEvents::TouchUpInside);
        } else if (!field.text().empty()) {
            field.setSelectedRange({ 0, field.text().size() });
            field.deleteBackward();
        }
        (void)field.resignFirstResponder();
        return true;
    }

    bool isDefaultKey(const KeyEvent& event)
    {
        bool enter = event.key == Key::Return && !event.alt && !event.shift;
        bool save
            = event.key == Key::Character && event.character == U's' && event.control && !event.alt && !event.shift;
        return enter || save;
    }

    bool isSteppingKey(Key key)
    {
        switch (key) {
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::PageUp:
        case Key::PageDown:
        case Key::Home:
        case Key::End:
            return true;
        default:
            return false;
        }
    }

    AlertController* frontAlert(Window& window)
    {
        return dynamic_cast<AlertController*>(frontController(window));
    }

    bool defaultAction(Window& window, const std::vector<View*>& chain)
    {
        if (auto* alert = frontAlert(window))
            return answerAlert(*alert, true);
        if (auto* actions = KeyboardRouter::frontScreenActions(window); actions && actions->performDefaultAction())
            return true;
        if (View* focused = KeyboardFocus::focusedView(); focused && detail::activate(*focused))
            return true;
        View* list = primarySteppable(chain);
        return list && (dynamic_cast<TableView*>(list) || dynamic_cast<CollectionView*>(list))
            && detail::activate(*list);
    }

    bool cancelAction(Window& window)
    {
        auto responder = keyWindowFirstResponder();
        if (auto* field = dynamic_cast<TextField*>(responder.get()); field && cancelSearch(*field))
            return true;
        if (auto* alert = frontAlert(window))
            return answerAlert(*alert, false);
        if (auto* actions = KeyboardRouter::frontScreenActions(window); actions && actions->performCancelAction())
            return true;
        return NavigationController::goBackInKeyWindow();
    }

    // The list whose selection the arrows moved last, until Tab moves the focus on.
    std::weak_ptr<View>& steppedList()
    {
        static auto* kept = new std::weak_ptr<View>;
        return *kept;
    }

    bool step(const KeyEvent& event, const std::vector<View*>& chain)
    {
        View* target = KeyboardFocus::focusedView();
        if (!target || !inKeyboardLayer(*target) || !detail::stepWithKey(*target, event)) {
            target = primarySteppable(chain);
            if (!target || !detail::stepWithKey(*target, event))
                return false;
        }
        // The keys that choose a row (Home and End choose a table's first or last) make the list
        // the one Space and Enter open.
        bool table = dynamic_cast<TableView*>(target);
        bool list = table || dynamic_cast<CollectionView*>(target);
        bool arrow
            = event.key == Key::Up || event.key == Key::Down || event.key == Key::Left || event.key == Key::Right;
        bool end = event.key == Key::Home || event.key == Key::End;
        if ((list && arrow) || (table && end))
            steppedList() = target->sharedView();
        return true;
    }

    // The list whose row the arrows chose, while it is in `window`'s chain.
    View* steppedListIn(Window& window)
    {
        auto list = steppedList().lock();
        if (!list || list->window() != &window)
            return nullptr;
        auto chain = KeyboardFocus::chain(window);
        bool inChain = std::find(chain.begin(), chain.end(), list.get()) != chain.end();
        return inChain && inKeyboardLayer(*list) ? list.get() : nullptr;
    }

    // Enter after the arrows chose a row: the screen's default action where it has one (a form's
    // Save), else the row opens, before a popup around the list takes Enter as its Done.
    bool openSteppedRow(Window& window)
    {
        View* list = steppedListIn(window);
        if (!list)
            return false;
        auto keep = list->sharedView();
        if (auto* actions = KeyboardRouter::frontScreenActions(window); actions && actions->performDefaultAction())
            return true;
        return detail::activate(*list);
    }

} // namespace

KeyboardActions* KeyboardRouter::frontScreenActions(Window& window)
{
    // A popup or sheet laid over the window's screens (a view of no controller, added to the
    // window) is the front when it declares keyboard actions itself, or took the keyboard to answer
    // its keys alone; the screen behind then takes none.
    auto* responder = dynamic_cast<View*>(window.firstResponder());
    const auto& layers = window.subviews();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        View& layer = **it;
        if (layer.isHidden() || layer.alpha() < 0.01 || !layer.isUserInteractionEnabled())
            continue;
        if (frontController(layer))
            break;
        if (auto* actions = dynamic_cast<KeyboardActions*>(&layer))
            return actions;
        if (responder && (responder == &layer || responder->isDescendantOfView(&layer)))
            return nullptr;
        break;
    }
    for (ViewController* controller = frontController(window); controller;
         controller = controller->parentViewController()) {
        if (auto* actions = dynamic_cast<KeyboardActions*>(controller))
            return actions;
    }
    return nullptr;
}

bool KeyboardRouter::isLocked()
{
    Window* key = Screen::main().keyWindow();
    return key && key->windowLevel() >= kWindowLevelShield;
}

bool KeyboardRouter::deliverKey(const KeyEvent& event)
{
    const bool locked = isLocked();
    if (KeyCommands::perform(event, locked))
        return true;
    Window* window = Screen::main().keyWindow();
    if (!window)
        return false;
    auto keepWindow = window->sharedView();
    if (event.key == Key::Tab && !event.control && !event.alt) {
        steppedList().reset();
        return KeyboardFocus::moveFocus(event.shift);
    }
    auto responder = keyWindowFirstResponder();
    if (!locked && event.key == Key::Return && noModifiers(event) && openSteppedRow(*window))
        return true;
    if (!locked && event.key == Key::Return && noModifiers(event) && searchBarOf(dynamic_cast<View*>(responder.get()))
        && pickTheOnlyResult(KeyboardFocus::chain(*window)))
        return true;
    if (!locked && event.key == Key::Return && event.control && !event.alt
        && dynamic_cast<TextView*>(responder.get())) {
        // A text view takes Enter as a new line; Ctrl+Enter is the Enter of what holds it.
        KeyEvent enter = event;
        enter.control = false;
        if (Responder* holder = responder->nextResponder(); holder && holder->keyDown(enter))
            return true;
        return defaultAction(*window, KeyboardFocus::chain(*window));
    }
    if (responder && responder->keyDown(event))
        return true;
    bool plainBackspace = event.key == Key::Backspace && !event.control && !event.alt;
    if (plainBackspace && responder && takesTypedText(*responder)) {
        responder->deleteBackward();
        return true;
    }
    if (locked)
        return false;
    if (event.key == Key::Escape && noModifiers(event))
        return cancelAction(*window);
    if (event.key == Key::Left && event.alt && !event.control && !event.shift)
        return NavigationController::goBackInKeyWindow();
    if (plainBackspace) {
        auto* actions = frontScreenActions(*window);
        return actions && actions->deleteBackwardInScreen();
    }
    if (isDefaultKey(event))
        return defaultAction(*window, KeyboardFocus::chain(*window));
    if (isSteppingKey(event.key))
        return step(event, KeyboardFocus::chain(*window));
    return false;
}

bool KeyboardRouter::deliverText(const std::string& text)
{
    if (text.empty())
        return false;
    Window* window = Screen::main().keyWindow();
    if (!window)
        return false;
    auto keepWindow = window->sharedView();
    auto responder = keyWindowFirstResponder();
    bool typing = responder && takesTypedText(*responder);
    if (text == " ") {
        // The focused control, else the list whose row the arrows chose.
        View* target = KeyboardFocus::focusedView();
        if (!target && !typing)
            target = steppedListIn(*window);
        bool targetTypes = target && target == dynamic_cast<View*>(responder.get());
        if (target && !targetTypes && detail::activate(*target))
            return true;
    }
    if (typing) {
        responder->insertText(text);
        return true;
    }
    if (isLocked())
        return false;
    if (auto* actions = frontScreenActions(*window); actions && actions->typeIntoScreen(text))
        return true;
    if (TextField* field = searchField(KeyboardFocus::chain(*window)); field && KeyboardFocus::focus(*field)) {
        field->insertText(text);
        return true;
    }
    return false;
}

} // namespace ui
