#include "settings/screens/ThemeHistoryView.h"

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"
#include "interface/HexColor.h"
#include "settings/screens/SettingsScreenStyle.h"

namespace {

constexpr double kSegmentHeight = 26;
constexpr double kTotalsHeight = 24;
constexpr double kHistoryRowHeight = 46;

struct HistorySample {
    const char* category;
    const char* date;
    const char* comment;
    const char* amount;
    bool expense;
};

const HistorySample kHistorySamples[] = {
    { "Salary", "01-Dec-2020", "December pay", "$1,200.00", false },
    { "Contract", "07-Dec-2020", "Office supplies", "$6.95", true },
    { "Interest", "15-Dec-2020", "Savings", "$3.10", false },
};

// Income and expense amounts keep the colours they have on the history screen in every theme.
const ui::Color kIncomeColor = hexColor("40A110");
const ui::Color kExpenseColor = hexColor("E04B4B");

std::shared_ptr<ui::Label> label(ui::Rect frame, const char* font, double size, std::string text)
{
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(ui::Font::named(font, size));
    made->setText(std::move(text));
    return made;
}

} // namespace

ThemeHistoryView::ThemeHistoryView(const ui::Rect& frame)
    : ui::View(frame)
{
    setUserInteractionEnabled(false);
    setClipsToBounds(true);
    double width = frame.size.width;
    navView_ = std::make_shared<ui::View>(
        ui::Rect { { 0, 0 }, { width, SettingsScreenStyle::kPreviewBarHeight + kSegmentHeight + kTotalsHeight } });
    addSubview(navView_);
    titleLabel_ = label(
        { { 0, 0 }, { width, SettingsScreenStyle::kPreviewBarHeight } }, "Avenir-Medium", 14, base::L("History"));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    navView_->addSubview(titleLabel_);
    prevArrowImageView_ = std::make_shared<ui::ImageView>(
        ui::Rect { { SettingsScreenStyle::kPreviewInset, SettingsScreenStyle::kPreviewBarHeight + 6 }, { 8, 14 } });
    prevArrowImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    prevArrowImageView_->setImage(SettingsScreenStyle::templateImage("rightArrow.png"));
    prevArrowImageView_->setTransform(gfx::AffineTransform::makeScale(-1, 1));
    navView_->addSubview(prevArrowImageView_);
    nextArrowImageView_ = std::make_shared<ui::ImageView>(ui::Rect {
        { width - SettingsScreenStyle::kPreviewInset - 8, SettingsScreenStyle::kPreviewBarHeight + 6 }, { 8, 14 } });
    nextArrowImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    nextArrowImageView_->setImage(SettingsScreenStyle::templateImage("rightArrow.png"));
    navView_->addSubview(nextArrowImageView_);
    dateSegmentLabel_ = label({ { 0, SettingsScreenStyle::kPreviewBarHeight }, { width, kSegmentHeight } },
        "Avenir-Medium", 12, base::L("December - 2020"));
    dateSegmentLabel_->setTextAlignment(ui::TextAlignment::Center);
    navView_->addSubview(dateSegmentLabel_);
    double totalsTop = SettingsScreenStyle::kPreviewBarHeight + kSegmentHeight;
    totalIncomeLabel_ = label({ { SettingsScreenStyle::kPreviewInset, totalsTop },
                                  { width / 2 - SettingsScreenStyle::kPreviewInset, kTotalsHeight } },
        "Avenir-Book", 11, base::L("Income") + "  $1,203.10");
    navView_->addSubview(totalIncomeLabel_);
    totalExpenseLabel_
        = label({ { width / 2, totalsTop }, { width / 2 - SettingsScreenStyle::kPreviewInset, kTotalsHeight } },
            "Avenir-Book", 11, base::L("Expense") + "  $6.95");
    totalExpenseLabel_->setTextAlignment(ui::TextAlignment::Right);
    navView_->addSubview(totalExpenseLabel_);

    double y = navView_->frame().size.height + 6;
    for (const auto& sample : kHistorySamples) {
        Row row;
        row.card = std::make_shared<ui::View>(ui::Rect { { SettingsScreenStyle::kPreviewInset, y },
            { width - 2 * SettingsScreenStyle::kPreviewInset, kHistoryRowHeight - 4 } });
        double cardWidth = width - 2 * SettingsScreenStyle::kPreviewInset;
        auto marker = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { 4, kHistoryRowHeight - 4 } });
        marker->setBackgroundColor(sample.expense ? kExpenseColor : kIncomeColor);
        row.card->addSubview(marker);
        row.category = label({ { 12, 3 }, { cardWidth / 2, 18 } }, "Avenir-Medium", 11, base::L(sample.category));
        row.date = label({ { 12, 21 }, { cardWidth / 2, 16 } }, "Avenir-Book", 10, sample.date);
        row.comment = label({ { cardWidth / 2, 21 }, { cardWidth / 2 - 8, 16 } }, "Avenir-Book", 10, sample.comment);
        row.comment->setTextAlignment(ui::TextAlignment::Right);
        row.amount = label({ { cardWidth / 2, 3 }, { cardWidth / 2 - 8, 18 } }, "Avenir-Heavy", 11, sample.amount);
        row.amount->setTextAlignment(ui::TextAlignment::Right);
        for (const auto& part : { row.category, row.date, row.comment, row.amount })
            row.card->addSubview(part);
        addSubview(row.card);
        rows_.push_back(row);
        y += kHistoryRowHeight;
    }
    setColors();
}

void ThemeHistoryView::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    navView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    titleLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    prevArrowImageView_->setTintColor(theme->fg_color_set_.theme_font_color_);
    nextArrowImageView_->setTintColor(theme->fg_color_set_.theme_font_color_);
    dateSegmentLabel_->setTextColor(theme->fg_color_set_.theme_font_color_);
    totalIncomeLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    totalExpenseLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    for (auto& row : rows_) {
        row.card->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
        row.category->setTextColor(theme->fg_color_set_.detail_text_font_color_);
        row.amount->setTextColor(theme->fg_color_set_.detail_text_font_color_);
        row.date->setTextColor(theme->fg_color_set_.text_font_color_);
        row.comment->setTextColor(theme->fg_color_set_.text_font_color_);
    }
}
