#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {

class SectionIndexBar;

// Where an index bar's titles come from, and who hears which one was touched.
class SectionIndexBarDataSource {
public:
    virtual ~SectionIndexBarDataSource() = default;
    virtual std::vector<std::string> sectionIndexTitles(SectionIndexBar& bar) = 0;
    // A finger came down on, or slid onto, the title at `index`.
    virtual void sectionIndexBarDidSelectTitle(SectionIndexBar& bar, const std::string& title, int index) = 0;
};

// A column of short titles ("A" to "Z") along the right edge of its bounds: touching or sliding
// over it picks the title under the finger. It may cover a whole screen; only the strip at the
// right edge takes touches. The touched title is drawn in its own colour until the finger lifts.
// Titles are read from the data source when the bar joins a window and on reloadTitles.
// Main thread only.
class SectionIndexBar : public View {
public:
    static constexpr double kStripWidth = 20;

    explicit SectionIndexBar(const Rect& frame = {});

    void setDataSource(std::weak_ptr<SectionIndexBarDataSource> dataSource);
    void reloadTitles();
    const std::vector<std::string>& titles() const { return titles_; }

    Color titleColor() const { return titleColor_; }
    void setTitleColor(Color color);
    Color touchedTitleColor() const { return touchedTitleColor_; }
    void setTouchedTitleColor(Color color);
    // Behind the strip while a finger is on it.
    Color touchedBackgroundColor() const { return touchedBackgroundColor_; }
    void setTouchedBackgroundColor(Color color);
    const Font& font() const { return font_; }
    void setFont(const Font& font);

    std::optional<int> touchedIndex() const { return touched_; }
    // The strip that shows the titles and takes touches, and the rectangle of one title.
    Rect stripRect() const;
    Rect titleRect(int index) const;

    bool pointInside(Point point) const override;
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    void draw(gfx::Context& context, const Rect& dirty) override;

protected:
    void didMoveToWindow() override;

private:
    void pick(const Touch& touch);
    void endTouch();

    std::weak_ptr<SectionIndexBarDataSource> dataSource_;
    std::vector<std::string> titles_;
    Color titleColor_;
    Color touchedTitleColor_;
    Color touchedBackgroundColor_ = Color::clear();
    Font font_;
    std::optional<int> touched_;
};

} // namespace ui
