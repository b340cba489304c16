#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}

// A row of the dashboard's top-categories popup: a coloured marker (the slice's colour), the
// category icon, the name with the date under it, and the amount at the right edge. The cell
// lays its views out itself; whoever shows it fills them through the accessors. Main thread;
// made with std::make_shared.
class TopExpenseCategoryTableViewCell : public ui::TableViewCell {
public:
    explicit TopExpenseCategoryTableViewCell(std::string reuseIdentifier = "kCellIdentifier");

    ui::View& contentView_() const { return *cardView_; }
    ui::View& sliceView_() const { return *sliceView_value_; }
    ui::ImageView& imageView_() const { return *imageView_value_; }
    ui::Label& textLabel_() const { return *textLabel_value_; }
    ui::Label& detailTextLabel_() const { return *detailTextLabel_value_; }
    ui::Label& subTitle_() const { return *subTitle_value_; }

    ui::Size sizeThatFits(ui::Size size) const override;
    // The row as a person reads it: its name and amount ("Groceries $45.80").
    std::string rowName() const override;

    static constexpr double kRowHeight = 54;

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> cardView_;
    std::shared_ptr<ui::View> sliceView_value_;
    std::shared_ptr<ui::ImageView> imageView_value_;
    std::shared_ptr<ui::Label> textLabel_value_;
    std::shared_ptr<ui::Label> detailTextLabel_value_;
    std::shared_ptr<ui::Label> subTitle_value_;
};
