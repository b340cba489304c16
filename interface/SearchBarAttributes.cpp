#include "interface/SearchBarAttributes.h"

#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"

void changeDefaultBackgroundColor(ui::SearchBar& searchBar, ui::Color color)
{
    for (const auto& subview : searchBar.subviews()) {
        if (auto* field = dynamic_cast<ui::TextField*>(subview.get())) {
            field->setBackgroundColor(color);
            continue;
        }
        for (const auto& inner : subview->subviews()) {
            if (auto* field = dynamic_cast<ui::TextField*>(inner.get())) {
                field->setBackgroundColor(color);
                break;
            }
        }
    }
}
