#pragma once

#include <memory>

namespace ui {
class ImageView;
class Label;
}

// Frames the amount box and label of the amount screen by device type. Stateless; main thread.
class AmountViewFactory {
public:
    std::shared_ptr<ui::ImageView> createAmountImageView() const;
    std::shared_ptr<ui::Label> createAmountLabel(float width) const;
};
