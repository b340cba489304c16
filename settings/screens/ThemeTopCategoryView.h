#pragma once

#include <memory>
#include <vector>

#include "platform/base/Decimal.h"
#include "platform/base/NumberFormatter.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}

// One sample row of the top-categories preview.
struct ThemeCategorySample {
    std::string category;
    base::Decimal amount;
};

// The top-categories preview of the Themes screen: a card with the current month and the sample
// categories, each with its slice colour and its amount in the default account's currency.
// The first eight samples are the top categories; any further ones go under "OTHER EXPENSE
// CATEGORIES" with grey slices. Nothing in it reacts to touches. Main thread.
class ThemeTopCategoryView : public ui::View {
public:
    static constexpr int kMaxTopCategories = 8;

    explicit ThemeTopCategoryView(const ui::Rect& frame);

    void setAmountFormatter(std::shared_ptr<base::NumberFormatter> formatter)
    {
        amountFormatter_ = std::move(formatter);
    }
    // Shows `samples` (replacing what showed before).
    void loadView(const std::vector<ThemeCategorySample>& samples);
    void setColors();

    // The slice colours of the top rows, in order.
    static const std::vector<ui::Color>& getSliceColors();
    std::string headerDateText() const;

private:
    struct Row {
        std::shared_ptr<ui::View> slice;
        std::shared_ptr<ui::ImageView> icon;
        std::shared_ptr<ui::Label> name;
        std::shared_ptr<ui::Label> amount;
        bool top = true;
    };

    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navTitleLabel_;
    std::shared_ptr<ui::Label> headerDateLabel_;
    std::vector<std::shared_ptr<ui::Label>> headers_;
    std::vector<Row> rows_;
    std::shared_ptr<base::NumberFormatter> amountFormatter_;
};
