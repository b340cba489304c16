#include "settings/screens/ThemesViewController.h"

#include "platform/base/Localization.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/VXBackButton.h"
#include "settings/screens/SettingsScreenStyle.h"
#include "settings/screens/ThemeHistoryView.h"
#include "settings/screens/ThemeSelectionView.h"
#include "settings/screens/ThemeTransactionView.h"

namespace {

constexpr double kMargin = 15;
constexpr double kStripTop = 20;
constexpr double kStripHeight = 70;
constexpr double kSwatchSize = 20;
constexpr double kArrowWidth = 14;
constexpr double kPreviewGap = 15;
constexpr double kTopCategoryHeight = 236;
constexpr double kTransactionHeight = 330;
constexpr double kHistoryHeight = 240;

void giveShadow(ui::View& view)
{
    auto& layer = view.layer();
    layer.setShadowColor(ui::Color::black());
    layer.setShadowOffset({ 0, 3 });
    layer.setShadowOpacity(0.1);
    layer.setShadowRadius(3);
}

} // namespace

ThemesViewController::ThemesViewController()
{
    setTitle("Themes");
}

void ThemesViewController::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    double width = view()->bounds().size.width;
    bgView_ = std::make_shared<ui::View>(view()->bounds());
    bgView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(bgView_);

    double stripWidth = width - 2 * kMargin;
    themeSelectionView_ = std::make_shared<ui::View>(ui::Rect { { kMargin, kStripTop }, { stripWidth, kStripHeight } });
    themeSelectionView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    giveShadow(*themeSelectionView_);
    themeSelectionView_->layer().setCornerRadius(10);
    view()->addSubview(themeSelectionView_);

    selectionTitleLabel_ = std::make_shared<ui::Label>(ui::Rect { { 15, 10 }, { stripWidth - 60, 20 } });
    selectionTitleLabel_->setFont(ui::Font::named("Avenir-Book", 13));
    selectionTitleLabel_->setText(base::L("Selected Theme"));
    themeSelectionView_->addSubview(selectionTitleLabel_);
    iconImageView_ = std::make_shared<ui::View>(ui::Rect { { 15, 37 }, { kSwatchSize, kSwatchSize } });
    iconImageView_->layer().setCornerRadius(kSwatchSize / 2);
    themeSelectionView_->addSubview(iconImageView_);
    titleLabel_ = std::make_shared<ui::Label>(ui::Rect { { 45, 32 }, { stripWidth - 90, 30 } });
    titleLabel_->setFont(ui::Font::named("Avenir-Medium", 18));
    themeSelectionView_->addSubview(titleLabel_);
    rightArrowImageView_ = std::make_shared<ui::ImageView>(
        ui::Rect { { stripWidth - 15 - kArrowWidth, (kStripHeight - 24) / 2 }, { kArrowWidth, 24 } });
    rightArrowImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    rightArrowImageView_->setImage(SettingsScreenStyle::templateImage("rightArrow.png"));
    themeSelectionView_->addSubview(rightArrowImageView_);

    themesButton_ = std::make_shared<ui::Button>(
        ui::ButtonType::Custom, ui::Rect { { kMargin, kStripTop }, { stripWidth, kStripHeight } });
    themesButton_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    themesButton_->setAccessibilityIdentifier("ThemeSelectionStrip");
    themesButton_->setAccessibilityLabel(base::L("Selected Theme"));
    std::weak_ptr<ThemesViewController> weak = std::static_pointer_cast<ThemesViewController>(sharedController());
    themesButton_->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->themeSelectionTapped();
        },
        ui::ControlEvents::TouchUpInside);
    view()->addSubview(themesButton_);

    double previewsTop = kStripTop + kStripHeight + kPreviewGap / 2;
    previews_ = std::make_shared<ui::ScrollView>(
        ui::Rect { { 0, previewsTop }, { width, view()->bounds().size.height - previewsTop } });
    previews_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(previews_);
    double y = kPreviewGap / 2;
    topExpCatView_
        = std::make_shared<ThemeTopCategoryView>(ui::Rect { { kMargin, y }, { stripWidth, kTopCategoryHeight } });
    if (auto root = rootViewCtrl_.lock())
        topExpCatView_->setAmountFormatter(root->amountFormatter());
    topExpCatView_->loadView(expenseCategoryList());
    y += kTopCategoryHeight + kPreviewGap;
    transactionView_
        = std::make_shared<ThemeTransactionView>(ui::Rect { { kMargin, y }, { stripWidth, kTransactionHeight } });
    y += kTransactionHeight + kPreviewGap;
    historyView_ = std::make_shared<ThemeHistoryView>(ui::Rect { { kMargin, y }, { stripWidth, kHistoryHeight } });
    y += kHistoryHeight + kPreviewGap;
    for (const auto& preview : { std::static_pointer_cast<ui::View>(topExpCatView_),
             std::static_pointer_cast<ui::View>(transactionView_), std::static_pointer_cast<ui::View>(historyView_) }) {
        giveShadow(*preview);
        preview->layer().setCornerRadius(10);
        previews_->addSubview(preview);
    }
    previews_->setContentSize({ width, y });
    view()->bringSubviewToFront(themesButton_.get());

    // Made (and coloured) always; on the bar only where there is a screen to go back to.
    backButton_ = std::make_shared<VXBackButton>(ui::Rect { { 8, 0 }, { 80, 50 } }, base::L("Back"));
    backButton_->setAccessibilityIdentifier("BackButton");
    backButton_->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->backButtonTapped();
        },
        ui::ControlEvents::TouchUpInside);
    if (SettingsScreenStyle::hasScreenBehind(*this))
        navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(backButton_));
    setColors();
}

void ThemesViewController::setColors()
{
    if (!isViewLoaded())
        return;
    auto theme = AppThemeConfig::instance().getTheme();
    const auto& accent = theme->fg_color_set_.theme_font_color_;
    titleLabel_->setText(theme->theme_name_);
    titleLabel_->setTextColor(accent);
    rightArrowImageView_->setTintColor(accent);
    bgView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    if (auto* navigation = navigationController()) {
        auto& bar = navigation->navigationBar();
        bar.setBarTintColor(theme->bg_color_set_.text_bg_color_);
        bar.setTintColor(accent);
    }
    selectionTitleLabel_->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    themeSelectionView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    iconImageView_->setBackgroundColor(accent);
    backButton_->setBackImgColor(accent);
    backButton_->setLabelColor(accent);
}

void ThemesViewController::themeSelectionTapped()
{
    auto* window = view()->window();
    if (!window)
        return;
    auto popup = std::make_shared<ThemeSelectionView>(
        ui::Rect { { 0, 0 }, { window->bounds().size.width, window->bounds().size.height } });
    popup->attach();
    popup->setThemeSelectionDelegate_(std::static_pointer_cast<ThemesViewController>(sharedController()));
    window->presentOverlay(popup);
}

void ThemesViewController::didThemeSelection()
{
    setColors();
    topExpCatView_->setColors();
    transactionView_->setColors();
    historyView_->setColors();
}

std::vector<ThemeCategorySample> ThemesViewController::expenseCategoryList()
{
    auto amount = base::Decimal::fromString("22.0").value();
    std::vector<ThemeCategorySample> samples;
    for (const char* name : { "Rent", "Food", "Grocery", "Plumber", "Bike Service", "Milk", "Coffee", "Others" })
        samples.push_back({ base::L(name), amount });
    return samples;
}

void ThemesViewController::backButtonTapped()
{
    SettingsScreenStyle::popScreen(*this);
}
