#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionView.h"

namespace ui {
class Label;
}

// The section header of the category grids: the group's name in grey heavy type on a clear
// background.
class CategoryCollectionViewHeaderCell : public ui::CollectionReusableView {
public:
    static constexpr double kHeight = 30;

    CategoryCollectionViewHeaderCell();
    void setTitle(const std::string& title);

private:
    std::shared_ptr<ui::Label> label_;

protected:
    void layoutSubviews() override;
};
