#include "interface/VXTableViewCell.h"

#include <memory>

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kIconX = 20;
constexpr double kTitleX = 70;
constexpr double kTitleRightRoom = 10; // the title stops short of the right edge by this much

} // namespace

VXTableViewCell::VXTableViewCell(const ui::Rect& frame)
{
    setFrame(frame);
    const double width = frame.size.width;
    const double height = frame.size.height;

    auto icon
        = std::make_shared<ui::ImageView>(ui::Rect { { kIconX, (height - kIconSize) / 2 }, { kIconSize, kIconSize } });
    icon->setTag(kIconTag);
    addSubview(icon);

    auto title
        = std::make_shared<ui::Label>(ui::Rect { { kTitleX, 0 }, { width - kTitleX - kTitleRightRoom, height } });
    title->setTextColor(ui::Color::white());
    title->setFont(ui::Font::named("Avenir-Book", 20));
    title->setTag(kTitleTag);
    addSubview(title);

    auto accessory = std::make_shared<ui::ImageView>();
    accessory->setTag(kAccessoryTag);
    addSubview(accessory);
}
