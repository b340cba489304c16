#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Image;
class ImageView;
class Label;
}

// A copy of a tapped menu row (its icon and its title) that an export popup keeps, hidden, at the
// row's place. Main thread; made with std::make_shared.
class ReportContainerView : public ui::View {
public:
    explicit ReportContainerView(const ui::Rect& frame);

    void setContainerImage(std::shared_ptr<ui::Image> image, const std::string& label);

    ui::ImageView& iconImageView() const { return *iconImageView_; }
    ui::Label& containerLbl() const { return *containerLbl_; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> containerLbl_;
};
