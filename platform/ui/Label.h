#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Text.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {

using TextAlignment = gfx::TextAlignment;

// Where lines break and where text that does not fit is cut.
enum class LineBreakMode { WordWrapping, CharWrapping, Clipping, TruncatingHead, TruncatingTail, TruncatingMiddle };

// One run of attributed text: its own font and colour, else the label's.
struct TextRun {
    std::string text;
    std::optional<Font> font;
    std::optional<Color> color;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Shows read-only text: one font and colour, or attributed runs of their own font and colour
// (laid out on one line, baselines aligned). The text is centred vertically in the bounds, laid
// out over numberOfLines lines (0: as many as it needs) and cut as lineBreakMode says; with
// adjustsFontSizeToFitWidth the font shrinks down to minimumScaleFactor of its size before text
// is cut. While highlighted (a selected table cell sets this) the highlighted text colour is
// used; while disabled the text is greyed. Main thread only.
class Label : public View {
public:
    explicit Label(const Rect& frame = {});

    // The plain text; with attributed text set, the runs' texts joined.
    std::string text() const;
    void setText(std::string text); // clears attributed text
    const std::vector<TextRun>& attributedText() const { return runs_; }
    void setAttributedText(std::vector<TextRun> runs);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color);
    std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor); // 0..1; 0 lets the font shrink as far as needed

    // A hard shadow under the text (no blur), e.g. a white line below engraved text.
    std::optional<Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> color);
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset);

    // The style the text is set with now (colour for the current state included).
    gfx::TextStyle textStyle() const;
    // The rectangle the text takes within the bounds, centred vertically.
    Rect textRect() const;

    Size sizeThatFits(Size size) const override;
    std::string accessibilityLabel() const override;
    // The text shown, while there is one.
    std::string shownText() const override { return text_; }
    void draw(gfx::Context& context, const Rect& dirty) override;

protected:
    // A line taller than the bounds, and the ink of glyphs, may reach past them.
    Rect drawingArea() const override;

private:
    Color currentColor() const;
    Size attributedSize() const;
    void drawAttributed(gfx::Context& context) const;
    void contentChanged();

    std::string text_;
    std::vector<TextRun> runs_;
    Font font_;
    Color textColor_ = Color::black();
    std::optional<Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::Left;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncatingTail;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    std::optional<Color> shadowColor_;
    Size shadowOffset_ = { 0, -1 };

    // The drawing area worked out last and what it follows from (the style without its colour):
    // DamageTracker asks for it in every frame.
    struct KeptArea {
        std::string text;
        gfx::TextStyle style;
        Rect bounds;
        bool shadow = false;
        Size shadowOffset;
        Rect area;
    };
    mutable std::optional<KeptArea> keptArea_;
};

} // namespace ui
