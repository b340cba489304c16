#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}

// The transaction preview of the Themes screen: an entry form's detail list (account, amount,
// category, date, repeat, reminder) and its Delete row, with fixed sample texts, coloured from
// the current theme. Nothing in it reacts to touches. Main thread.
class ThemeTransactionView : public ui::View {
public:
    explicit ThemeTransactionView(const ui::Rect& frame);

    void setColors();

private:
    struct Row {
        std::shared_ptr<ui::View> card;
        std::shared_ptr<ui::ImageView> icon;
        std::shared_ptr<ui::Label> title;
        std::shared_ptr<ui::Label> value;
        std::shared_ptr<ui::ImageView> arrow;
        bool accentValue = false;
    };

    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navLabel_;
    std::vector<Row> rows_;
    std::shared_ptr<ui::View> deleteCard_;
    std::shared_ptr<ui::Label> deleteLabel_;
};
