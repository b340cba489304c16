#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class Control;

// The rows of a chooser that picks one of a few choices (a period, a kind of transaction), as one
// list for the keyboard. The owner makes each row as a control that it draws and places inside the
// list's tree as it likes; a tap on a row is that row's own action. By the keys the list is one
// stop of the focus chain, not one stop a row: it opens on the chosen row (the ticked one) with the
// ring around that row, Up and Down move the ring a row, Home and End to the first and last, and
// Enter or Space press the row the ring is on, as a tap on it does; but Enter on the chosen row
// keeps that choice: it goes to the chooser's own Enter (its Done) where it has one, so that a
// chosen row that opens something (a custom range's picker) opens only by Space or a tap.
// Main thread only.
class ChoiceList : public View {
public:
    using View::View;

    // The rows, top to bottom: controls inside the list's tree. Replaces the rows set before (the
    // same choices made anew); the keys stay on the row of their place.
    void setRows(std::vector<std::shared_ptr<Control>> rows);
    const std::vector<std::shared_ptr<Control>>& rows() const { return rows_; }
    // The row shown as chosen; the keys start on it. Nothing: the keys start on the first row.
    void setChosenRow(std::optional<std::size_t> row);
    // The row the keys stand on, once the keys or the opening of its popup put them there.
    std::optional<std::size_t> keyRow() const { return keyRow_; }

    // Its own label, else the name of the row the keys stand on.
    std::string accessibilityLabel() const override;
    bool acceptsFocus() const override { return !rows_.empty(); }
    bool focusChainEntersSubviews() const override { return false; }
    bool handleOwnKey(const KeyEvent& event) override;
    bool selectChosenEntry() override;
    int entryCount() const override { return int(rows_.size()); }
    Rect focusRingRect() const override;

private:
    std::vector<std::shared_ptr<Control>> rows_;
    std::optional<std::size_t> chosen_;
    std::optional<std::size_t> keyRow_;
};

} // namespace ui
