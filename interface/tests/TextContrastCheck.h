#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "interface/TextContrast.h"

namespace interfacetest {

// Measures every text shown in a view tree against what is drawn behind it, from a picture of the
// whole screen at twice the point size:
//
// - a label, each segment of a segmented control and each title of a tab bar: its text colour
//   (with its alpha and its views' alphas) against the commonest colour of its area other than the
//   text colour itself; thin text (isThinText) also by its drawn pixels, whose anti-aliased strokes
//   come out lighter than its colour: the pixel that differs most from that background, against it,
//   when that reads less;
// - the texts controls draw themselves in colours of their own (a text field's text or
//   placeholder, an alert's title, message and buttons, which are views without subviews
//   that answer an accessibility label): the pixel that differs most from the commonest colour of
//   the area, against that colour. Invisible text leaves no such pixel and reads as 1:1;
// - every icon, an image view showing a glyph of the icon font or a template image: the pixel
//   that differs most from the commonest colour of its area, against that colour, at
//   kMinimumIconContrast. The icon is named by its view's accessibility label, or its button's.
//
// Answers one line per text below kMinimumTextContrast and per icon below kMinimumIconContrast,
// "'Text' 2.31:1" and "icon 'Delete' 2.71:1", empty when all read. Main thread.
class TextContrastCheck {
public:
    explicit TextContrastCheck(ui::View& root)
        : picture_(gfx::Bitmap::withPointSize(ui::Screen::main().bounds().size, kScale))
    {
        picture_.fill(ui::Color::black());
        gfx::Context context(picture_);
        ui::Renderer::drawScreen(context);
        visit(root, root.alpha(), false);
    }

    std::string faults() const
    {
        std::string text;
        for (const auto& line : faults_)
            text += line + "\n";
        return text;
    }
    // Every text measured, with its ratio (to look at when a screen shows less than expected).
    const std::vector<std::string>& measured() const { return measured_; }

private:
    static constexpr double kScale = 2;
    static constexpr double kSegmentTitleSize = 13; // a segmented control's own title size

    // `disabled`: the view lies in a control that is not enabled, whose icons are drawn faded on
    // purpose (an arrow to a period that cannot be reached) and are not measured.
    void visit(ui::View& view, double alpha, bool disabled)
    {
        if (view.isHidden() || alpha < 0.01)
            return;
        if (auto* control = dynamic_cast<ui::Control*>(&view); control && !control->isEnabled())
            disabled = true;
        if (auto* label = dynamic_cast<ui::Label*>(&view)) {
            if (!label->text().empty())
                measureLabel(*label, alpha);
        } else if (auto* field = dynamic_cast<ui::TextField*>(&view)) {
            const auto& shown = field->text().empty() ? field->placeholder() : field->text();
            if (!shown.empty())
                measureDrawn(shown, view, field->textRect());
        } else if (auto* segments = dynamic_cast<ui::SegmentedControl*>(&view)) {
            for (int index = 0; index < segments->numberOfSegments(); ++index) {
                auto title = segments->titleForSegmentAtIndex(index);
                if (title.empty())
                    continue;
                // Inside the pill or the segment, clear of the outline and the dividers.
                const bool selected = index == segments->selectedSegmentIndex();
                auto area = selected ? segments->pillRect(index) : segments->segmentRect(index);
                auto attributes
                    = segments->titleTextAttributes(selected ? ui::ControlState::Selected : ui::ControlState::Normal);
                measureText(title, view, area.insetBy(3, 3), attributes.color.value_or(view.tintColor()), alpha,
                    attributes.font.value_or(ui::Font::systemFontOfSize(kSegmentTitleSize)));
            }
            return;
        } else if (auto* bar = dynamic_cast<ui::TabBar*>(&view)) {
            // The titles under the icons, which their buttons draw themselves.
            for (std::size_t index = 0; index < bar->items().size(); ++index) {
                auto title = bar->items()[index]->title();
                if (title.empty())
                    continue;
                measureText(title, view, bar->titleRect(index), bar->itemColor(bar->selectedIndex() == index), alpha,
                    ui::TabBar::titleFont());
            }
            return;
        } else if (auto* imageView = dynamic_cast<ui::ImageView*>(&view)) {
            if (isIcon(*imageView) && !disabled)
                measureIcon(*imageView);
        } else if (view.subviews().empty() && !view.accessibilityLabel().empty()) {
            measureDrawn(view.accessibilityLabel(), view, view.bounds());
        }
        for (const auto& subview : view.subviews())
            visit(*subview, alpha * subview->alpha(), disabled);
    }

    // The pixels of an area: each colour once, with how many pixels show it.
    struct Pixels {
        std::vector<std::pair<gfx::Color, int>> colours;
        int count = 0;
        bool empty() const { return count == 0; }
    };

    // The pixels of `area` (in `view`'s bounds) that are on screen, clipped by the clipping views above.
    Pixels pixelsOf(ui::View& view, ui::Rect area) const
    {
        Pixels pixels;
        auto* window = view.window();
        if (!window)
            return pixels;
        auto onScreen = view.convertRect(area, nullptr);
        for (auto* above = view.superview(); above; above = above->superview())
            if (above->clipsToBounds())
                onScreen = onScreen.intersection(above->convertRect(above->bounds(), nullptr));
        onScreen = onScreen.offsetBy(window->frame().origin.x, window->frame().origin.y);
        onScreen = onScreen.intersection(ui::Screen::main().bounds());
        if (onScreen.isEmpty())
            return pixels;
        const int left = int(std::ceil(onScreen.x() * kScale));
        const int top = int(std::ceil(onScreen.y() * kScale));
        const int right = std::min(picture_.pixelWidth(), int(onScreen.maxX() * kScale));
        const int bottom = std::min(picture_.pixelHeight(), int(onScreen.maxY() * kScale));
        // An area holds few colours (its background, its text and the edges between them): each
        // is counted by its stored value and turned into a colour once.
        std::unordered_map<std::uint32_t, std::size_t> index;
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t* row = picture_.row(y);
            for (int x = left; x < right; ++x) {
                auto [at, added] = index.try_emplace(row[x], pixels.colours.size());
                if (added)
                    pixels.colours.emplace_back(picture_.pixel(x, y), 0);
                ++pixels.colours[at->second].second;
                ++pixels.count;
            }
        }
        return pixels;
    }

    static int key(gfx::Color color)
    {
        auto byte = [](double value) { return int(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
        return byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
    }

    static gfx::Color colorOf(int key) { return gfx::Color::fromRGBA8(key >> 16 & 0xFF, key >> 8 & 0xFF, key & 0xFF); }

    static bool near(gfx::Color a, gfx::Color b)
    {
        return std::abs(a.r - b.r) < 0.04 && std::abs(a.g - b.g) < 0.04 && std::abs(a.b - b.b) < 0.04;
    }

    // The commonest colour of `pixels`, leaving out those near `unless` while enough others remain.
    static gfx::Color background(const Pixels& pixels, const gfx::Color* unless = nullptr)
    {
        std::map<int, int> counts;
        int kept = 0;
        for (const auto& [colour, count] : pixels.colours)
            if (!unless || !near(colour, *unless))
                counts[key(colour)] += count, kept += count;
        if (kept < pixels.count / 10) {
            counts.clear();
            for (const auto& [colour, count] : pixels.colours)
                counts[key(colour)] += count;
        }
        auto most = std::max_element(
            counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return colorOf(most->first);
    }

    // The contrast of the pixel that differs most from `behind`, against it.
    static double strongest(const Pixels& pixels, gfx::Color behind)
    {
        double best = 1;
        for (const auto& [colour, count] : pixels.colours)
            best = std::max(best, contrastRatio(colour, behind));
        return best;
    }

    void measureLabel(ui::Label& label, double alpha)
    {
        measureText(label.text(), label, label.bounds(), label.textColor(), alpha, label.font());
    }

    // A text of a known colour and font in `area` of `view`.
    void measureText(
        const std::string& text, ui::View& view, ui::Rect area, gfx::Color color, double alpha, const ui::Font& font)
    {
        auto pixels = pixelsOf(view, area);
        if (pixels.empty())
            return;
        color.a *= alpha;
        const auto behind = background(pixels, &color);
        double ratio = contrastRatio(composited(color, behind), behind);
        if (isThinText(font))
            ratio = std::min(ratio, strongest(pixels, behind));
        record(text, ratio);
    }

    void measureDrawn(const std::string& text, ui::View& view, ui::Rect area)
    {
        auto pixels = pixelsOf(view, area);
        if (pixels.empty())
            return;
        record(text, strongest(pixels, background(pixels)));
    }

    static bool isIcon(const ui::ImageView& view)
    {
        const auto& image = view.image();
        return image && (image->isGlyph() || image->renderingMode() == ui::ImageRenderingMode::AlwaysTemplate);
    }

    // An icon's drawn pixels against the commonest colour of its area, which is what lies around
    // its strokes.
    void measureIcon(ui::ImageView& view)
    {
        auto pixels = pixelsOf(view, view.bounds());
        // An icon cut by a clip or the screen's edge (a row scrolled half out of sight) may show
        // none of its strokes; it is measured where it is shown whole.
        const auto size = view.bounds().size;
        if (pixels.empty()
            || double(pixels.count) < 0.9 * std::floor(size.width * kScale) * std::floor(size.height * kScale))
            return;
        const double best = strongest(pixels, background(pixels));
        // Named by its own label, else by the nearest view above it that has a label or an identifier.
        std::string name = view.accessibilityLabel();
        for (auto* above = view.superview(); name.empty() && above; above = above->superview())
            name = above->accessibilityLabel().empty() ? above->accessibilityIdentifier() : above->accessibilityLabel();
        char figure[32];
        std::snprintf(figure, sizeof figure, " %.2f:1", best);
        auto line = "icon '" + name + "'" + figure;
        measured_.push_back(line);
        if (best < kMinimumIconContrast)
            faults_.push_back(line);
    }

    void record(const std::string& text, double ratio)
    {
        char figure[32];
        std::snprintf(figure, sizeof figure, " %.2f:1", ratio);
        auto line = "'" + text + "'" + figure;
        measured_.push_back(line);
        if (ratio < kMinimumTextContrast)
            faults_.push_back(line);
    }

    gfx::Bitmap picture_;
    std::vector<std::string> measured_;
    std::vector<std::string> faults_;
};

} // namespace interfacetest
