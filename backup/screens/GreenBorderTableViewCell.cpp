#include "backup/screens/GreenBorderTableViewCell.h"

#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include "interface/AppThemeConfig.h"
#include "interface/HexColor.h"

GreenBorderTableViewCell::GreenBorderTableViewCell(
    ui::TableViewCellStyle style, std::string reuseIdentifier, const ui::Rect& frame, const std::string& text)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
    , barView_(std::make_shared<ui::View>(
          ui::Rect { { (frame.size.width - kBarWidth) / 2, 0 }, { kBarWidth, frame.size.height } }))
    , titleLbl_(std::make_shared<ui::Label>(ui::Rect { { 0, 0 }, { kBarWidth, frame.size.height } }))
{
    setFrame(frame);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setSelectedBackgroundView(nullptr);
    setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
    barView_->setBackgroundColor(hexColor("40a110"));
    barView_->layer().setCornerRadius(2);
    titleLbl_->setTextColor(ui::Color::white());
    titleLbl_->setFont(ui::Font::named("Avenir-Medium", 20));
    titleLbl_->setTextAlignment(ui::TextAlignment::Center);
    titleLbl_->layer().setCornerRadius(2);
    titleLbl_->setText(text);
    titleLbl_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    barView_->addSubview(titleLbl_);
    barView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin | ui::AutoresizingMask::FlexibleRightMargin
        | ui::AutoresizingMask::FlexibleHeight);
    addSubview(barView_);
    setAccessibilityIdentifier("GreenBorderTableViewCell " + text);
}

void GreenBorderTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    // A one-pixel view is the table's separator; the green bar stands alone in its row.
    double scale = ui::Screen::main().scale();
    for (const auto& subview : subviews())
        if (subview != barView_ && std::lround(subview->frame().size.height * scale) == 1)
            subview->setHidden(true);
    barView_->setFrame({ { (bounds().size.width - kBarWidth) / 2, 0 }, { kBarWidth, bounds().size.height } });
}
