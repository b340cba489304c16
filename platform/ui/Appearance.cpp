#include "platform/ui/Appearance.h"

#include "platform/base/NoDestructor.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

    struct Defaults {
        NavigationBarAppearance navigationBar;
        BarButtonItemAppearance barButtonItem;
        SwitchAppearance switchControl;
        SegmentedControlAppearance segmentedControl;
        SearchBarAppearance searchBar;
        AlertAppearance alert;
        TableViewAppearance tableView;
        TableViewCellAppearance tableViewCell;
        InterfaceStyleAppearance picker;
        InterfaceStyleAppearance keypad;
    };

    Defaults& defaults()
    {
        static base::NoDestructor<Defaults> kept; // controls may be made during exit
        return *kept;
    }

    unsigned& changes()
    {
        static unsigned count = 1; // controls start at 0: they take the defaults in a window once
        return count;
    }

    void relayoutTree(View& view)
    {
        view.setNeedsLayout();
        view.setNeedsDisplay();
        for (const auto& subview : view.subviews())
            relayoutTree(*subview);
    }

} // namespace

NavigationBarAppearance& Appearance::navigationBar()
{
    return defaults().navigationBar;
}
BarButtonItemAppearance& Appearance::barButtonItem()
{
    return defaults().barButtonItem;
}
SwitchAppearance& Appearance::switchControl()
{
    return defaults().switchControl;
}
SegmentedControlAppearance& Appearance::segmentedControl()
{
    return defaults().segmentedControl;
}
SearchBarAppearance& Appearance::searchBar()
{
    return defaults().searchBar;
}
AlertAppearance& Appearance::alert()
{
    return defaults().alert;
}
TableViewAppearance& Appearance::tableView()
{
    return defaults().tableView;
}
TableViewCellAppearance& Appearance::tableViewCell()
{
    return defaults().tableViewCell;
}
InterfaceStyleAppearance& Appearance::picker()
{
    return defaults().picker;
}
InterfaceStyleAppearance& Appearance::keypad()
{
    return defaults().keypad;
}

void Appearance::didChange()
{
    ++changes();
    for (const auto& window : Screen::main().windows())
        relayoutTree(*window);
}

unsigned Appearance::generation()
{
    return changes();
}

void Appearance::reset()
{
    defaults() = Defaults {};
}

} // namespace ui
