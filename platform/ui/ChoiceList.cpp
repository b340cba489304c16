#include "platform/ui/ChoiceList.h"

#include <algorithm>
#include <utility>

#include "platform/ui/Control.h"

namespace ui {

void ChoiceList::setRows(std::vector<std::shared_ptr<Control>> rows)
{
    rows_ = std::move(rows);
    // Rebuilt rows are the same choices: the keys stay on their place while it is there.
    if (keyRow_ && *keyRow_ >= rows_.size())
        keyRow_.reset();
    if (chosen_ && *chosen_ >= rows_.size())
        chosen_.reset();
    setNeedsDisplay();
}

void ChoiceList::setChosenRow(std::optional<std::size_t> row)
{
    chosen_ = row && *row < rows_.size() ? row : std::nullopt;
}

std::string ChoiceList::accessibilityLabel() const
{
    std::string own = View::accessibilityLabel();
    if (!own.empty() || !keyRow_)
        return own;
    return rows_[*keyRow_]->accessibilityLabel();
}

bool ChoiceList::selectChosenEntry()
{
    if (rows_.empty())
        return false;
    keyRow_ = chosen_.value_or(0);
    return true;
}

bool ChoiceList::handleOwnKey(const KeyEvent& event)
{
    if (rows_.empty() || event.control || event.alt)
        return false;
    if (event.isSpace() || (event.key == Key::Return && event.hasNoModifiers())) {
        const std::size_t at = keyRow_.value_or(chosen_.value_or(0));
        auto row = rows_[at];
        auto keep = sharedView(); // the row's action may close the chooser
        if (!event.isSpace() && chosen_ == at) {
            if (Responder* next = nextKeyResponder(); next && next->keyDown(event))
                return true;
        }
        return row->isEnabled() && row->handleOwnKey(KeyEvent::space());
    }
    const std::size_t last = rows_.size() - 1;
    const std::size_t at = keyRow_.value_or(chosen_.value_or(0));
    switch (event.key) {
    case Key::Up:
        keyRow_ = keyRow_ ? (at == 0 ? 0 : at - 1) : at;
        break;
    case Key::Down:
        keyRow_ = keyRow_ ? std::min(at + 1, last) : at;
        break;
    case Key::Home:
        keyRow_ = 0;
        break;
    case Key::End:
        keyRow_ = last;
        break;
    default:
        return false;
    }
    setNeedsDisplay();
    return true;
}

Rect ChoiceList::focusRingRect() const
{
    if (!keyRow_)
        return View::focusRingRect();
    const auto& row = *rows_[*keyRow_];
    return row.convertRect(row.bounds(), nullptr).insetBy(2, 2);
}

} // namespace ui
