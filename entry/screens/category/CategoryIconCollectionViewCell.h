#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"

namespace ui {
class Image;
class ImageView;
}

// A cell of the icon grids (new category, category edit): one icon, and a rounded selection view
// whose border marks the chosen icon.
class CategoryIconCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr double kHeight = 60;

    CategoryIconCollectionViewCell();

    void configure(std::shared_ptr<ui::Image> icon, bool chosen);
    bool isChosen() const { return chosen_; }

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::View> selectionView_;

protected:
    void layoutSubviews() override;

private:
    bool chosen_ = false;
};
