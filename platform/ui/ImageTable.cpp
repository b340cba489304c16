#include "platform/ui/ImageTable.h"

#include <algorithm>
#include <array>

namespace ui {
namespace {

    // Named images drawn from the icon font: image name → glyph (codepoints of the font's own name list, given in
    // the comments), size in points, and an own colour where the name says one. A PNG of the same name in
    // resources/images wins over an entry here.
    const std::array kGlyphImages = {
        GlyphImageEntry { "back", 0xe5e0, 22 }, // the narrow back arrow
        GlyphImageEntry { "rightArrow", 0xe5cc, 24 }, // chevron_right
        GlyphImageEntry { "tick_icon", 0xe5ca, 24 }, // check
        GlyphImageEntry { "tick_white", 0xe5ca, 24, gfx::Color::white() }, // check
        GlyphImageEntry { "more_dots", 0xe5d3, 24 }, // more_horiz
        GlyphImageEntry { "trash_white", 0xe872, 24, gfx::Color::white() }, // delete
        GlyphImageEntry { "trash_grey", 0xe872, 24, gfx::Color::gray() }, // delete
        GlyphImageEntry { "backspace", 0xe14a, 24 }, // backspace
        GlyphImageEntry { "addBtnIcon", 0xe145, 24 }, // add
        GlyphImageEntry { "home_tab", 0xe88a, 25 }, // home
        GlyphImageEntry { "history_tab", 0xe889, 25 }, // history
        GlyphImageEntry { "report_tab", 0xe6c4, 25 }, // pie_chart
        GlyphImageEntry { "settings_tab", 0xe8b8, 25 }, // settings
        GlyphImageEntry { "ie_amount", 0xe227, 24 }, // attach_money
        GlyphImageEntry { "ie_account", 0xe850, 24 }, // account_balance_wallet
        GlyphImageEntry { "ie_category", 0xe574, 24 }, // category
        GlyphImageEntry { "ie_date", 0xe878, 24 }, // event
        GlyphImageEntry { "ie_notes", 0xe26c, 24 }, // notes
        GlyphImageEntry { "ie_notification", 0xe7f4, 24 }, // notifications
        GlyphImageEntry { "ie_recurring", 0xe040, 24 }, // repeat
        GlyphImageEntry { "ie_recurring_until", 0xe916, 24 }, // date_range
        GlyphImageEntry { "dotted_loader_img", 0xe863, 46 }, // autorenew
    };

    std::string_view withoutPngSuffix(std::string_view name)
    {
        constexpr std::string_view kSuffix = ".png";
        if (name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix)
            name.remove_suffix(kSuffix.size());
        return name;
    }

} // namespace

std::span<const GlyphImageEntry> glyphImageTable()
{
    return kGlyphImages;
}

const GlyphImageEntry* findGlyphImage(std::string_view name)
{
    name = withoutPngSuffix(name);
    auto it = std::find_if(
        kGlyphImages.begin(), kGlyphImages.end(), [&](const GlyphImageEntry& e) { return e.name == name; });
    return it == kGlyphImages.end() ? nullptr : &*it;
}

} // namespace ui
