#include "settings/screens/ThemeTopCategoryView.h"

#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "accounts/AmountFormatter.h"
#include "interface/AppThemeConfig.h"
#include "interface/HexColor.h"
#include "settings/screens/SettingsScreenStyle.h"

namespace {

constexpr double kCategoryHeaderHeight = 24;
constexpr double kCategoryRowHeight = 22;

} // namespace

ThemeTopCategoryView::ThemeTopCategoryView(const ui::Rect& frame)
    : ui::View(frame)
{
    setUserInteractionEnabled(false);
    setClipsToBounds(true);
    double width = frame.size.width;
    navView_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, SettingsScreenStyle::kPreviewBarHeight } });
    addSubview(navView_);
    navTitleLabel_ = std::make_shared<ui::Label>(
        ui::Rect { { SettingsScreenStyle::kPreviewInset, 0 }, { width / 2, SettingsScreenStyle::kPreviewBarHeight } });
    navTitleLabel_->setFont(ui::Font::named("Avenir-Medium", 14));
    navTitleLabel_->setText("Top Categories");
    navView_->addSubview(navTitleLabel_);
    headerDateLabel_ = std::make_shared<ui::Label>(ui::Rect {
        { width / 2, 0 }, { width / 2 - SettingsScreenStyle::kPreviewInset, SettingsScreenStyle::kPreviewBarHeight } });
    headerDateLabel_->setFont(ui::Font::named("Avenir-Medium", 12));
    headerDateLabel_->setTextAlignment(ui::TextAlignment::Right);
    headerDateLabel_->setText(headerDateText());
    navView_->addSubview(headerDateLabel_);
    setColors();
}

std::string ThemeTopCategoryView::headerDateText() const
{
    base::DateFormatter formatter;
    formatter.setDateFormat("MMMM - yyyy");
    return formatter.stringFromDate(base::Clock::now());
}

const std::vector<ui::Color>& ThemeTopCategoryView::getSliceColors()
{
    static const std::vector<ui::Color> colors { hexColor("4FE09C"), hexColor("E6F26D"), hexColor("4499E3"),
        hexColor("FF6A4D"), hexColor("6EDBF3"), hexColor("E371BF"), hexColor("FFB82C"), hexColor("CB80FF") };
    return colors;
}

void ThemeTopCategoryView::loadView(const std::vector<ThemeCategorySample>& samples)
{
    for (auto& row : rows_)
        row.slice->superview()->removeFromSuperview();
    for (auto& header : headers_)
        header->removeFromSuperview();
    rows_.clear();
    headers_.clear();
    double width = bounds().size.width;
    double y = SettingsScreenStyle::kPreviewBarHeight;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        bool top = i < std::size_t(kMaxTopCategories);
        if (i == 0 || i == std::size_t(kMaxTopCategories)) {
            auto header = std::make_shared<ui::Label>(ui::Rect { { SettingsScreenStyle::kPreviewInset, y },
                { width - 2 * SettingsScreenStyle::kPreviewInset, kCategoryHeaderHeight } });
            header->setFont(ui::Font::named("Avenir-Heavy", 11));
            header->setText(base::L(top ? "TOP EXPENSE CATEGORIES" : "OTHER EXPENSE CATEGORIES"));
            addSubview(header);
            headers_.push_back(header);
            y += kCategoryHeaderHeight;
        }
        auto line = std::make_shared<ui::View>(ui::Rect { { 0, y }, { width, kCategoryRowHeight } });
        Row row;
        row.top = top;
        row.slice = std::make_shared<ui::View>(ui::Rect { { SettingsScreenStyle::kPreviewInset, 6 }, { 10, 10 } });
        row.slice->setBackgroundColor(top ? getSliceColors()[i] : ui::Color::withWhite(0.9));
        row.icon
            = std::make_shared<ui::ImageView>(ui::Rect { { SettingsScreenStyle::kPreviewInset + 16, 3 }, { 16, 16 } });
        row.icon->setContentMode(ui::ContentMode::ScaleAspectFit);
        row.icon->setImage(SettingsScreenStyle::templateImage("ie_category.png"));
        row.name = std::make_shared<ui::Label>(
            ui::Rect { { SettingsScreenStyle::kPreviewInset + 38, 0 }, { width / 2, kCategoryRowHeight } });
        row.name->setFont(ui::Font::named("Avenir-Book", 11));
        row.name->setText(samples[i].category);
        row.amount = std::make_shared<ui::Label>(
            ui::Rect { { width / 2, 0 }, { width / 2 - SettingsScreenStyle::kPreviewInset, kCategoryRowHeight } });
        row.amount->setFont(ui::Font::named("HelveticaNeue-Light", 11));
        row.amount->setTextAlignment(ui::TextAlignment::Right);
        row.amount->setText(AmountFormatter::amountText(amountFormatter_.get(), samples[i].amount));
        for (const auto& part :
            { std::static_pointer_cast<ui::View>(row.slice), std::static_pointer_cast<ui::View>(row.icon),
                std::static_pointer_cast<ui::View>(row.name), std::static_pointer_cast<ui::View>(row.amount) })
            line->addSubview(part);
        addSubview(line);
        rows_.push_back(row);
        y += kCategoryRowHeight;
    }
    setColors();
}

void ThemeTopCategoryView::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    navView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    navTitleLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    headerDateLabel_->setTextColor(theme->fg_color_set_.theme_font_color_);
    for (auto& header : headers_)
        header->setTextColor(theme->fg_color_set_.theme_font_color_);
    for (auto& row : rows_) {
        row.icon->setTintColor(theme->fg_color_set_.theme_font_color_);
        row.name->setTextColor(theme->fg_color_set_.text_font_color_);
        row.amount->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    }
}
