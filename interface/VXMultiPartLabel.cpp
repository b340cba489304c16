#include "interface/VXMultiPartLabel.h"

#include "platform/gfx/Text.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kMeasureBox = 9999; // room enough for any one-line part

} // namespace

VXMultiPartLabel::VXMultiPartLabel(const ui::Rect& frame)
    : ui::View(frame)
{
}

void VXMultiPartLabel::updateNumberOfLabels(int count)
{
    if (contentView_)
        contentView_->removeFromSuperview();
    contentView_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, bounds().size });
    addSubview(contentView_);

    labels_.clear();
    for (int i = 0; i < count; ++i) {
        auto label = std::make_shared<ui::Label>();
        label->setBackgroundColor(ui::Color::clear());
        contentView_->addSubview(label);
        labels_.push_back(label);
    }
    updateLayout();
}

void VXMultiPartLabel::setPart(
    int index, const std::string& text, const std::optional<ui::Font>& font, const std::optional<ui::Color>& color)
{
    if (index >= 0 && index < int(labels_.size())) {
        auto& label = *labels_[std::size_t(index)];
        label.setText(text);
        if (font)
            label.setFont(*font);
        if (color)
            label.setTextColor(*color);
    }
    updateLayout();
}

void VXMultiPartLabel::setText(const std::string& text, int index)
{
    setPart(index, text, std::nullopt, std::nullopt);
}

void VXMultiPartLabel::setTextAndFont(const std::string& text, const ui::Font& font, int index)
{
    setPart(index, text, font, std::nullopt);
}

void VXMultiPartLabel::setTextAndColor(const std::string& text, ui::Color color, int index)
{
    setPart(index, text, std::nullopt, color);
}

void VXMultiPartLabel::setTextAndFontAndColor(const std::string& text, const ui::Font& font, ui::Color color, int index)
{
    setPart(index, text, font, color);
}

void VXMultiPartLabel::updateLayout()
{
    const double height = bounds().size.height;
    double x = 0;
    for (const auto& label : labels_) {
        const double width = label->sizeThatFits({ kMeasureBox, kMeasureBox }).width;
        label->setFrame({ { x, 0 }, { width, height } });
        x += width;
    }
}
