#pragma once

#include "platform/ui/Responder.h"

#include "platform/ui/IndexPath.h"

namespace ui {
class CollectionView;
class TableView;
class View;
}

namespace ui::detail {

// What the keys do to one stop of the keyboard's focus chain (ui::KeyboardFocus). Main thread.

// Arrows, Page Up/Down, Home and End on a table or collection (Up/Down move a visible selection,
// Home/End move it to a table's first or last row, the others scroll), a picker of one wheel or a
// date picker (Up/Down step the value, Page Up/Down a page of it) or a segmented control
// (Left/Right). Changes are made as
// the user's touches make them, so the delegates and actions hear of them. Answers whether it
// acted.
bool stepWithKey(View& stop, const KeyEvent& event);

// Space on a stop, and Enter where the screen has no default action: presses a button, toggles a
// switch, opens a list's selected row. Answers whether it acted.
bool activate(View& stop);

// Selects the row or item as a tap on it does, telling the delegate (will-select or
// should-select, did-deselect of what it replaces, did-select).
void chooseRow(TableView& table, const IndexPath& row);
void chooseItem(CollectionView& collection, const IndexPath& item);

// Whether `view` is a list, picker or date picker that stepWithKey moves.
bool isSteppable(const View& view);

} // namespace ui::detail
