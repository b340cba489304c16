#include "reports/screens/TopExpenseCategoryTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kMarkerWidth = 6;
constexpr double kIconSize = 24;
constexpr double kInset = 12;
constexpr double kAmountWidth = 120;

} // namespace

TopExpenseCategoryTableViewCell::TopExpenseCategoryTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
    , cardView_(std::make_shared<ui::View>())
    , sliceView_value_(std::make_shared<ui::View>())
    , imageView_value_(std::make_shared<ui::ImageView>())
    , textLabel_value_(std::make_shared<ui::Label>())
    , detailTextLabel_value_(std::make_shared<ui::Label>())
    , subTitle_value_(std::make_shared<ui::Label>())
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView().addSubview(cardView_);
    for (auto view : { std::static_pointer_cast<ui::View>(sliceView_value_),
             std::static_pointer_cast<ui::View>(imageView_value_), std::static_pointer_cast<ui::View>(textLabel_value_),
             std::static_pointer_cast<ui::View>(detailTextLabel_value_),
             std::static_pointer_cast<ui::View>(subTitle_value_) })
        cardView_->addSubview(view);
    imageView_value_->setContentMode(ui::ContentMode::ScaleAspectFit);
    detailTextLabel_value_->setTextAlignment(gfx::TextAlignment::Right);
    detailTextLabel_value_->setAdjustsFontSizeToFitWidth(true);
    subTitle_value_->setFont(ui::Font::named("Avenir-Book", 12));
}

std::string TopExpenseCategoryTableViewCell::rowName() const
{
    if (rowIndex() < 0)
        return {};
    const auto& name = textLabel_value_->text();
    const auto& amount = detailTextLabel_value_->text();
    return name.empty() || amount.empty() ? name + amount : name + " " + amount;
}

ui::Size TopExpenseCategoryTableViewCell::sizeThatFits(ui::Size size) const
{
    return { size.width > 0 ? size.width : bounds().size.width, kRowHeight };
}

void TopExpenseCategoryTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView().bounds().size;
    cardView_->setFrame({ { 0, 0 }, size });
    sliceView_value_->setFrame({ { 0, 0 }, { kMarkerWidth, size.height } });
    const double iconX = kMarkerWidth + kInset;
    imageView_value_->setFrame({ { iconX, (size.height - kIconSize) / 2 }, { kIconSize, kIconSize } });
    const double textX = iconX + kIconSize + kInset;
    const double amountX = size.width - kInset - kAmountWidth;
    const bool dated = !subTitle_value_->text().empty();
    textLabel_value_->setFrame({ { textX, dated ? 8.0 : 0.0 }, { amountX - textX, dated ? 22.0 : size.height } });
    subTitle_value_->setFrame({ { textX, 30 }, { amountX - textX, 16 } });
    subTitle_value_->setHidden(!dated);
    detailTextLabel_value_->setFrame({ { amountX, 0 }, { kAmountWidth, size.height } });
}
