#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace ui {
class Button;
class Image;
}

// What the entry keypads share about their keys: the layout of the bare decimal pads (phone and
// tablet) and the backspace glyph every keypad shows. Main thread.
namespace decimalpad {

// A key of the bare decimal pads: its tag (see DecimalTypingRule) and its title, empty for the
// point and backspace, which show images.
struct Key {
    int tag;
    std::string title;
};

// The key at `position`, 1 to 12, row by row in three columns: 1 to 9, the point, 0, backspace.
Key keyAt(int position);

// The key at `position` of a bare decimal pad, in `frame`: its tag and title, the backspace glyph,
// and the pads' look: Avenir 22 in `text` on the theme's text background, `highlight` while
// pressed. Named "<prefix>.<tag>". The point's image is the pad's own to give.
std::shared_ptr<ui::Button> makeKey(
    int position, const ui::Rect& frame, const std::string& prefix, ui::Color highlight, ui::Color text);

// The backspace glyph, drawn in the keys' tint whatever colour it brings; empty without the image.
std::shared_ptr<ui::Image> backspaceImage();

} // namespace decimalpad
