#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}

// The history preview of the Themes screen: a month's header with its income and expense totals
// over three sample transactions, coloured from the current theme. Fixed sample texts; nothing
// in it reacts to touches. Main thread.
class ThemeHistoryView : public ui::View {
public:
    explicit ThemeHistoryView(const ui::Rect& frame);

    void setColors();

private:
    struct Row {
        std::shared_ptr<ui::View> card;
        std::shared_ptr<ui::Label> category;
        std::shared_ptr<ui::Label> date;
        std::shared_ptr<ui::Label> comment;
        std::shared_ptr<ui::Label> amount;
    };

    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> prevArrowImageView_;
    std::shared_ptr<ui::ImageView> nextArrowImageView_;
    std::shared_ptr<ui::Label> dateSegmentLabel_;
    std::shared_ptr<ui::Label> totalIncomeLabel_;
    std::shared_ptr<ui::Label> totalExpenseLabel_;
    std::vector<Row> rows_;
};
