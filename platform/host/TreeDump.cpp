#include "platform/host/TreeDump.h"

#include <cstdio>

#include "platform/host/ViewFinder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace host {

namespace {

    std::string number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value == 0 ? 0.0 : value); // no "-0"
        return text;
    }

    void dump(const ui::View& view, int depth, std::string& out)
    {
        out.append(std::size_t(depth) * 2, ' ');
        out += ViewFinder::className(view);
        ui::Rect frame = view.frame();
        out += " (" + number(frame.x()) + "," + number(frame.y()) + "," + number(frame.width()) + ","
            + number(frame.height()) + ")";
        if (!view.accessibilityIdentifier().empty())
            out += " #" + view.accessibilityIdentifier();
        if (auto label = view.accessibilityLabel(); !label.empty())
            out += " \"" + label + "\"";
        if (view.isHidden() || view.alpha() < ui::kInvisibleAlpha)
            out += " hidden";
        out += '\n';
        for (const auto& subview : view.subviews())
            dump(*subview, depth + 1, out);
    }

} // namespace

std::string TreeDump::of(const ui::View& view)
{
    std::string out;
    dump(view, 0, out);
    return out;
}

std::string TreeDump::ofScreen()
{
    std::string out;
    for (const auto& window : ui::Screen::main().windows())
        dump(*window, 0, out);
    return out;
}

} // namespace host
