#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}

// A line of text made of parts, each with its own font and colour: the parts sit side by side
// from the left edge, each as wide as its text and as high as the view. Setting a part that does
// not exist changes nothing. Kept for interface files; nothing in the app makes one.
// Main thread; made with std::make_shared.
class VXMultiPartLabel : public ui::View {
public:
    explicit VXMultiPartLabel(const ui::Rect& frame = {});

    // Replaces the parts with `count` empty ones.
    void updateNumberOfLabels(int count);

    void setText(const std::string& text, int index);
    void setTextAndFont(const std::string& text, const ui::Font& font, int index);
    void setTextAndColor(const std::string& text, ui::Color color, int index);
    void setTextAndFontAndColor(const std::string& text, const ui::Font& font, ui::Color color, int index);

    // Sizes the parts to their texts and places them in order.
    void updateLayout();

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::vector<std::shared_ptr<ui::Label>>& labels() const { return labels_; }

private:
    void setPart(
        int index, const std::string& text, const std::optional<ui::Font>& font, const std::optional<ui::Color>& color);

    std::shared_ptr<ui::View> contentView_;
    std::vector<std::shared_ptr<ui::Label>> labels_;
};
