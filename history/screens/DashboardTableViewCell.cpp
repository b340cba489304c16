#include "history/screens/DashboardTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kIconSize = 22;
constexpr double kInset = 12;

} // namespace

DashboardTableViewCell::DashboardTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier)
    , imageView_(std::make_shared<ui::ImageView>())
    , label_(std::make_shared<ui::Label>())
{
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    label_->setTextAlignment(ui::TextAlignment::Right);
    label_->setAdjustsFontSizeToFitWidth(true);
    contentView().addSubview(imageView_);
    contentView().addSubview(label_);
}

void DashboardTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView().bounds().size;
    imageView_->setFrame({ kInset, (size.height - kIconSize) / 2, kIconSize, kIconSize });
    const double left = kInset + kIconSize + 6;
    label_->setFrame({ left, 0, std::max(0.0, size.width - left - kInset), size.height });
}
