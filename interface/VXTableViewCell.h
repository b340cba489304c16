#pragma once

#include "platform/ui/TableViewCell.h"

// A row of an icon and a white title, for interface files: the icon (tag kIconTag) 20 points in
// and vertically centred, the title (tag kTitleTag) from x 70 to 10 points short of the right edge,
// and an empty accessory image (tag kAccessoryTag). Callers find the parts by tag. Nothing in the
// app makes one. Main thread; made with std::make_shared.
class VXTableViewCell : public ui::TableViewCell {
public:
    static constexpr int kIconTag = 1;
    static constexpr int kTitleTag = 2;
    static constexpr int kAccessoryTag = 3;
    static constexpr double kIconSize = 35;

    explicit VXTableViewCell(const ui::Rect& frame);
};
