#include "platform/host/ViewFinder.h"

#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <typeinfo>

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace host {

namespace {

    using Predicate = std::function<bool(const ui::View&)>;

    // The first match in `view`'s subtree, front-most first; a shown match ends the search, a hidden
    // one is remembered in `hidden` in case nothing shown turns up.
    std::shared_ptr<ui::View> search(ui::View& view, const Predicate& matches, std::shared_ptr<ui::View>& hidden)
    {
        if (matches(view)) {
            if (ViewFinder::isShown(view))
                return view.sharedView();
            if (!hidden)
                hidden = view.sharedView();
        }
        const auto& subviews = view.subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            if (auto found = search(**it, matches, hidden))
                return found;
        }
        return nullptr;
    }

    std::shared_ptr<ui::View> find(const Predicate& matches)
    {
        std::shared_ptr<ui::View> hidden;
        const auto& windows = ui::Screen::main().windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            if (auto found = search(**it, matches, hidden))
                return found;
        }
        return hidden;
    }

} // namespace

std::shared_ptr<ui::View> ViewFinder::byLabel(std::string_view label)
{
    return find([label](const ui::View& view) { return view.accessibilityLabel() == label; });
}

std::shared_ptr<ui::View> ViewFinder::byIdentifier(std::string_view identifier)
{
    return find([identifier](const ui::View& view) { return view.accessibilityIdentifier() == identifier; });
}

std::shared_ptr<ui::View> ViewFinder::byTag(int tag)
{
    return find([tag](const ui::View& view) { return view.tag() == tag; });
}

bool ViewFinder::isShown(const ui::View& view)
{
    auto window = windowOf(view);
    if (!window)
        return false;
    for (const ui::View* step = &view; step; step = step->superview()) {
        if (step->isHidden() || step->alpha() < ui::kInvisibleAlpha)
            return false;
    }
    ui::Rect inWindow = view.convertRect(view.bounds(), nullptr);
    return inWindow.intersects(window->bounds());
}

ui::Point ViewFinder::centerOnScreen(const ui::View& view)
{
    ui::Point inWindow = view.convertPoint(view.bounds().center(), nullptr);
    auto window = windowOf(view);
    if (!window)
        return inWindow;
    ui::Rect frame = window->frame();
    return inWindow.offsetBy(frame.x(), frame.y());
}

std::shared_ptr<ui::Window> ViewFinder::windowOf(const ui::View& view)
{
    ui::Window* window = view.window();
    if (!window)
        return nullptr;
    for (const auto& shown : ui::Screen::main().windows()) {
        if (shown.get() == window)
            return shown;
    }
    return nullptr;
}

std::string ViewFinder::className(const ui::View& view)
{
    const char* mangled = typeid(view).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Classes local to a test's anonymous namespace demangle as "(anonymous namespace)::Name".
    if (auto colons = name.rfind("::"); colons != std::string::npos)
        name.erase(0, colons + 2);
    return name;
}

} // namespace host
