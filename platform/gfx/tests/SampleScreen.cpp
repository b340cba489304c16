#include "platform/gfx/tests/SampleScreen.h"

#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>

namespace gfx::testing {
namespace {

    constexpr double kTwoPi = 2 * 3.14159265358979323846;

    std::string utf8(char32_t codepoint)
    {
        std::string text;
        if (codepoint < 0x80) {
            text += static_cast<char>(codepoint);
        } else if (codepoint < 0x800) {
            text += static_cast<char>(0xc0 | (codepoint >> 6));
            text += static_cast<char>(0x80 | (codepoint & 0x3f));
        } else {
            text += static_cast<char>(0xe0 | (codepoint >> 12));
            text += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3f));
            text += static_cast<char>(0x80 | (codepoint & 0x3f));
        }
        return text;
    }

    TextStyle textStyle(const char* family, FontWeight weight, double size, Color color)
    {
        TextStyle style;
        style.font = { family, weight, size, false };
        style.color = color;
        return style;
    }

    double total()
    {
        return std::accumulate(SampleScreen::kSliceValues.begin(), SampleScreen::kSliceValues.end(), 0.0);
    }

    double sliceStart(int index)
    {
        double before
            = std::accumulate(SampleScreen::kSliceValues.begin(), SampleScreen::kSliceValues.begin() + index, 0.0);
        return SampleScreen::kFirstSliceAngle + kTwoPi * before / total();
    }

    void drawCard(Context& context, const Rect& rect)
    {
        Context::SavedState saved(context);
        context.setShadow({ Color::black(), { 0, 3 }, 6, 0.25 });
        context.fillPath(Path::roundedRect(rect, 12), Color::white());
    }

    void drawHeader(Context& context)
    {
        {
            Context::SavedState saved(context);
            context.clipToRect(SampleScreen::kHeader);
            context.drawLinearGradient(Gradient::between(SampleScreen::kHeaderTop, SampleScreen::kHeaderBottom),
                { 0, SampleScreen::kHeader.minY() }, { SampleScreen::kHeader.maxX(), SampleScreen::kHeader.maxY() });
        }
        context.drawText("Tallibo", Rect(20, 44, 335, 40), textStyle("Lato", FontWeight::Heavy, 30, Color::white()));
        context.drawText("January 2026", Rect(20, 82, 335, 24),
            textStyle("Lato", FontWeight::Light, 17, Color::white().withAlpha(0.85)));
    }

    TextMetrics drawBalanceCard(Context& context, const Bitmap& icon)
    {
        const Rect& card = SampleScreen::kBalanceCard;
        drawCard(context, card);
        context.drawText("Account Balance", Rect(32, 136, 240, 26),
            textStyle("Lato", FontWeight::Medium, 17, Color::fromRGBA8(0x1a, 0x1a, 0x1a)));

        TextStyle amount = textStyle("Lato", FontWeight::Heavy, 40, SampleScreen::kAccent);
        amount.minimumScaleFactor = 0.4;
        amount.truncation = Truncation::Tail;
        TextMetrics balance = context.drawText("$ 1,234,567.89", SampleScreen::kBalanceLabel, amount);

        TextStyle note = textStyle("Noto Sans", FontWeight::Regular, 13, Color::fromRGBA8(0x33, 0x33, 0x33));
        note.maximumLines = 2;
        note.truncation = Truncation::Tail;
        context.drawText("Updated today at 12:00 from three accounts and one recurring transfer into savings",
            Rect(32, 222, 311, 40), note);

        context.drawTemplateImage(icon, SampleScreen::kIcon, SampleScreen::kAccent);
        return balance;
    }

    void drawDonut(Context& context)
    {
        const Point center = SampleScreen::kDonutCenter;
        for (int i = 0; i < 4; ++i) {
            double start = sliceStart(i), end = sliceStart(i + 1);
            Path slice;
            slice.addArc(center, SampleScreen::kDonutOuterRadius, start, end, ArcDirection::Clockwise);
            slice.addArc(center, SampleScreen::kDonutInnerRadius, end, start, ArcDirection::CounterClockwise);
            slice.close();
            context.fillPath(slice, SampleScreen::kSliceColors[i]);
            StrokeStyle edge;
            edge.lineWidth = 2;
            edge.join = LineJoin::Bevel;
            context.strokePath(slice, Color::white(), edge);

            char label[16];
            std::snprintf(label, sizeof label, "%.0f%%", 100 * SampleScreen::kSliceValues[i] / total());
            double middle = SampleScreen::sliceMiddleAngle(i);
            double labelRadius = (SampleScreen::kDonutOuterRadius + SampleScreen::kDonutInnerRadius) / 2;
            Point at { center.x + labelRadius * std::cos(middle), center.y + labelRadius * std::sin(middle) };
            TextStyle style = textStyle("Noto Sans", FontWeight::Bold, 13, Color::white());
            style.alignment = TextAlignment::Center;
            context.drawText(label, Rect(at.x - 25, at.y - 9, 50, 18), style);
        }
        TextStyle centre = textStyle("Lato", FontWeight::Heavy, 22, Color::fromRGBA8(0x1a, 0x1a, 0x1a));
        centre.alignment = TextAlignment::Center;
        context.drawText("$ 4,210", Rect(center.x - 55, center.y - 22, 110, 28), centre);
        TextStyle caption = textStyle("Lato", FontWeight::Regular, 13, Color::fromRGBA8(0x66, 0x66, 0x66));
        caption.alignment = TextAlignment::Center;
        context.drawText("Spent", Rect(center.x - 55, center.y + 6, 110, 18), caption);
    }

} // namespace

SampleScreen::SampleScreen(double iconScale)
    : icon_(Bitmap::withPointSize(kIcon.size, iconScale))
{
    // The wallet glyph of the icon font, black on clear: a template image.
    Context context(icon_);
    TextStyle glyph = textStyle("Material Icons", FontWeight::Regular, kIcon.height(), Color::black());
    glyph.alignment = TextAlignment::Center;
    double lineHeight = measureText(utf8(0xe850), glyph, kIcon.size).size.height;
    context.drawText(utf8(0xe850), Rect(0, (kIcon.height() - lineHeight) / 2, kIcon.width(), lineHeight), glyph);
}

double SampleScreen::sliceMiddleAngle(int index)
{
    return (sliceStart(index) + sliceStart(index + 1)) / 2;
}

TextMetrics SampleScreen::draw(Context& context) const
{
    context.fillRect(Rect({ 0, 0 }, kSize), kBackground);
    drawHeader(context);
    TextMetrics balance = drawBalanceCard(context, icon_);
    drawCard(context, kChartCard);
    context.drawText("Spending by category", Rect(32, 306, 300, 24),
        textStyle("Lato", FontWeight::Medium, 17, Color::fromRGBA8(0x1a, 0x1a, 0x1a)));
    drawDonut(context);
    return balance;
}

} // namespace gfx::testing
