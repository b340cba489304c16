#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}

// A row of the dashboard's short tables: a category icon and an amount. Main thread.
class DashboardTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cellIdentifier";

    DashboardTableViewCell();

    const std::shared_ptr<ui::ImageView>& iconView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> label_;

protected:
    void layoutSubviews() override;
};
