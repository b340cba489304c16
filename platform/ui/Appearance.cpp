#include "platform/ui/Appearance.h"

namespace ui {

namespace {

    struct Defaults {
        NavigationBarAppearance navigationBar;
        BarButtonItemAppearance barButtonItem;
        SwitchAppearance switchControl;
        SegmentedControlAppearance segmentedControl;
        TableViewAppearance tableView;
        TableViewCellAppearance tableViewCell;
    };

    Defaults& defaults()
    {
        static Defaults* kept = new Defaults; // never destroyed: controls may be made during exit
        return *kept;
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
TableViewAppearance& Appearance::tableView()
{
    return defaults().tableView;
}
TableViewCellAppearance& Appearance::tableViewCell()
{
    return defaults().tableViewCell;
}

void Appearance::reset()
{
    defaults() = Defaults {};
}

} // namespace ui
