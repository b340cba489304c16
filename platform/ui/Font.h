#pragma once

#include <string>
#include <string_view>

#include "platform/gfx/FontDescription.h"

namespace ui {

// A font of the designs, by name and size, drawn with the free family that stands in for it (see FontTable.cpp:
// the Avenir family is drawn with Lato, the system font with Noto Sans). A small value; any thread.
class Font {
public:
    // The design's font `name` ("Avenir-Medium", "HelveticaNeue-Light", or a name returned by name()) at `size`
    // points. A name the table does not know gives the system font of that size, as a label shows when its font
    // cannot be found.
    static Font named(std::string_view name, double size);
    static bool isKnownName(std::string_view name);

    // The system font (Noto Sans). Its name() is "System" for the regular weight, else "System-<Weight>"
    // ("System-Bold", "System-Light" ...), which named() understands.
    static Font systemFontOfSize(double size, gfx::FontWeight weight = gfx::FontWeight::Regular);
    static Font boldSystemFontOfSize(double size);

    const std::string& name() const { return name_; }
    double pointSize() const { return description_.size; }
    Font withSize(double size) const;
    // What gfx draws with.
    const gfx::FontDescription& description() const { return description_; }

    // Vertical measures in points.
    double ascender() const;
    double descender() const; // positive: the distance below the baseline
    double lineHeight() const;

    friend bool operator==(const Font&, const Font&) = default;

private:
    Font(std::string name, gfx::FontDescription description);

    std::string name_;
    gfx::FontDescription description_;
};

} // namespace ui
