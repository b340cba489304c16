#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/CollectionView.h"

namespace ui {
class Image;
class ImageView;
class Label;
}

// A cell of the category grids: the category's icon over its name, in a rounded container whose
// border marks the chosen category. Used by the all-categories picker and the category screen.
class CategoryCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr double kHeight = 90;

    CategoryCollectionViewCell();

    // Name, icon (tinted with the theme's accent) and whether the border marks it.
    void configure(const std::string& name, std::shared_ptr<ui::Image> icon, bool marked);
    bool isMarked() const { return marked_; }

    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> label_;

protected:
    void layoutSubviews() override;

private:
    bool marked_ = false;
};
