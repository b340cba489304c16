#include "settings/screens/ThemeTransactionView.h"

#include "platform/base/Localization.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "interface/AppThemeConfig.h"
#include "interface/TextContrast.h"
#include "settings/screens/SettingsScreenStyle.h"

namespace {

constexpr double kTransactionRowHeight = 30;
constexpr double kGap = 5;
constexpr double kInset = 8;

struct Sample {
    const char* title;
    const char* value;
    const char* icon;
};

const Sample kSamples[] = {
    { "Account", "Business", "ie_account.png" },
    { "Amount", "$6.95", "ie_amount.png" },
    { "Category", "Contract", "ie_category.png" },
    { "Date", "07-Dec-2020", "ie_date.png" },
    { "Recurring", "Daily", "ie_recurring.png" },
    { "Recurring Until", "Forever", "ie_recurring_until.png" },
    { "Notification", "None", "ie_notification.png" },
    { "Comment", "Office supplies", "ie_notes.png" },
};

} // namespace

ThemeTransactionView::ThemeTransactionView(const ui::Rect& frame)
    : ui::View(frame)
{
    setUserInteractionEnabled(false);
    setClipsToBounds(true);
    double width = frame.size.width;
    navView_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, SettingsScreenStyle::kPreviewBarHeight } });
    addSubview(navView_);
    navLabel_ = std::make_shared<ui::Label>(ui::Rect { { 0, 0 }, { width, SettingsScreenStyle::kPreviewBarHeight } });
    navLabel_->setTextAlignment(ui::TextAlignment::Center);
    navLabel_->setFont(ui::Font::named("Avenir-Medium", 14));
    navLabel_->setText(base::L("Expense"));
    navView_->addSubview(navLabel_);

    double y = SettingsScreenStyle::kPreviewBarHeight + kGap;
    int index = 0;
    for (const auto& sample : kSamples) {
        Row row;
        row.card
            = std::make_shared<ui::View>(ui::Rect { { kInset, y }, { width - 2 * kInset, kTransactionRowHeight } });
        row.icon = std::make_shared<ui::ImageView>(ui::Rect { { 8, 7 }, { 16, 16 } });
        row.icon->setContentMode(ui::ContentMode::ScaleAspectFit);
        row.icon->setImage(SettingsScreenStyle::templateImage(sample.icon));
        row.title = std::make_shared<ui::Label>(ui::Rect { { 32, 0 }, { 100, kTransactionRowHeight } });
        row.title->setFont(ui::Font::named("Avenir-Book", 11));
        row.title->setText(base::L(sample.title));
        row.value
            = std::make_shared<ui::Label>(ui::Rect { { 132, 0 }, { width - 2 * kInset - 160, kTransactionRowHeight } });
        row.value->setFont(ui::Font::named("Avenir-Medium", 11));
        row.value->setTextAlignment(ui::TextAlignment::Right);
        row.value->setText(base::L(sample.value));
        row.arrow = std::make_shared<ui::ImageView>(ui::Rect { { width - 2 * kInset - 20, 8 }, { 8, 14 } });
        row.arrow->setContentMode(ui::ContentMode::ScaleAspectFit);
        row.arrow->setImage(SettingsScreenStyle::templateImage("rightArrow.png"));
        row.accentValue = index == 0 || index == 2;
        for (const auto& part :
            { std::static_pointer_cast<ui::View>(row.icon), std::static_pointer_cast<ui::View>(row.title),
                std::static_pointer_cast<ui::View>(row.value), std::static_pointer_cast<ui::View>(row.arrow) })
            row.card->addSubview(part);
        addSubview(row.card);
        rows_.push_back(row);
        // The account stands alone; the rest form one group.
        y += kTransactionRowHeight + (index == 0 ? kGap : 0);
        ++index;
    }
    y += kGap;
    deleteCard_ = std::make_shared<ui::View>(ui::Rect { { kInset, y }, { width - 2 * kInset, kTransactionRowHeight } });
    deleteLabel_ = std::make_shared<ui::Label>(deleteCard_->bounds());
    deleteLabel_->setTextAlignment(ui::TextAlignment::Center);
    deleteLabel_->setFont(ui::Font::named("Avenir-Medium", 12));
    deleteLabel_->setTextColor(ui::Color::red());
    deleteLabel_->setText(base::L("Delete"));
    deleteCard_->addSubview(deleteLabel_);
    addSubview(deleteCard_);
    setColors();
}

void ThemeTransactionView::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    navView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    navLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    for (auto& row : rows_) {
        row.card->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
        row.icon->setTintColor(theme->fg_color_set_.theme_font_color_);
        row.arrow->setTintColor(theme->fg_color_set_.theme_font_color_);
        row.title->setTextColor(theme->fg_color_set_.detail_text_font_color_);
        row.value->setTextColor(
            row.accentValue ? theme->fg_color_set_.theme_font_color_ : theme->fg_color_set_.detail_text_font_color_);
    }
    deleteCard_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    deleteLabel_->setTextColor(readableTextColor(theme->bg_color_set_.text_bg_color_, ui::Color::red()));
}
