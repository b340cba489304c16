#pragma once

#include <memory>
#include <string>

#include "platform/base/DateFormatter.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/SwipeTriggerTableViewCell.h"

#include "history/HistoryRow.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}
class HistoryController;
class HistoryViewControllerObserver;

// The transaction row of History and of the recent screens: a card with the category's icon on
// a coloured tile, the category name, the amount in the shown account's currency, the date, the
// comment and a delete button. Rows dated after now are drawn in light grey. The screens dequeue
// it under kReuseIdentifier, set the amount formatter and the tags for every row they hand out,
// and arm its swipe. The height follows the comment, which wraps. Main thread only.
class HistorySwipeTableViewCell : public ui::SwipeTriggerTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "kCustomHistoryCell";
    // The delete button's tag is the row plus this.
    static constexpr int kDeleteTagOffset = 50000;

    HistorySwipeTableViewCell();

    void setObserver(std::weak_ptr<HistoryViewControllerObserver> observer) { observer_ = std::move(observer); }
    void setAmountFormatter(std::shared_ptr<base::NumberFormatter> formatter)
    {
        amountFormatter_ = std::move(formatter);
    }
    // The cell's tag becomes `row`, the delete button's `row` + kDeleteTagOffset.
    void setTags(int row);

    void updateIncomeView(const HistoryRow& row);
    void updateExpenseView(const HistoryRow& row);
    // Tells the observer the row of the sender's tag.
    void deleteButtonTapped(ui::Control& sender);

    ui::Size sizeThatFits(ui::Size size) const override;
    // The row as a person names it: its category and amount ("Coffee 8.40").
    std::string rowName() const override;

    const std::shared_ptr<ui::Label>& amountLbl() const { return amountLbl_; }
    const std::shared_ptr<ui::Label>& categorYLbl() const { return categorYLbl_; }
    const std::shared_ptr<ui::ImageView>& categoryImgView() const { return categoryImgView_; }
    const std::shared_ptr<ui::Label>& commentsLbl() const { return commentsLbl_; }
    const std::shared_ptr<ui::View>& cardContentView() const { return contentView_; }
    const std::shared_ptr<ui::Label>& dateLbl() const { return dateLbl_; }
    const std::shared_ptr<ui::View>& iconContainerView() const { return iconContainerView_; }

private:
    // The card and its parts, for the screens' colours and for tests.
    const std::shared_ptr<ui::View> containerView_;
    const std::shared_ptr<ui::View> contentView_;
    const std::shared_ptr<ui::View> iconContainerView_;
    const std::shared_ptr<ui::ImageView> categoryImgView_;
    const std::shared_ptr<ui::Label> categorYLbl_;
    const std::shared_ptr<ui::Label> amountLbl_;
    const std::shared_ptr<ui::Label> dateLbl_;
    const std::shared_ptr<ui::Label> commentsLbl_;
    const std::shared_ptr<ui::Button> deleteBtn_;

protected:
    void layoutSubviews() override;

private:
    struct Frames {
        ui::Rect container, icon, image, category, amount, date, comments, deleteButton;
        double height = 0;
    };
    // The one layout, used by layoutSubviews and sizeThatFits.
    Frames framesFor(double width) const;
    void fill(const HistoryRow& row, ui::Color presentAmountColor);

    std::weak_ptr<HistoryViewControllerObserver> observer_;
    std::shared_ptr<base::NumberFormatter> amountFormatter_;
    base::DateFormatter dateFormatter_;
    std::shared_ptr<HistoryController> historyCrl_;
};
