#include "settings/screens/ThemeSelectionView.h"

#include "platform/base/Localization.h"
#include "platform/base/NotificationCenter.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include "interface/AppThemeConfig.h"
#include "interface/CustomThemes.h"
#include "interface/HexColor.h"
#include "interface/PopupLayout.h"
#include "interface/ThemeSettings.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/VXShadowTableViewCell.h"
#include "settings/screens/SettingsScreenStyle.h"

namespace {
constexpr double kThemeRowHeight = 55;
constexpr double kThemeHeaderHeight = 40;
constexpr double kCardMargin = 20; // around the card, inside the window
constexpr double kCardTop = 60;
constexpr double kDoneWidth = 80;

} // namespace

ThemeSelectionView::ThemeSelectionView(const ui::Rect& frame)
    : ui::View(frame)
{
    double width = frame.size.width;
    double height = frame.size.height;
    bgView_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, height } });
    bgView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    addSubview(bgView_);

    popupView_ = std::make_shared<ui::View>(
        ui::Rect { { kCardMargin, kCardTop }, { width - 2 * kCardMargin, height - kCardTop - kCardMargin } });
    popupView_->layer().setCornerRadius(10);
    popupView_->setClipsToBounds(true);
    bgView_->addSubview(popupView_);
    double cardWidth = popupView_->bounds().size.width;

    navView_ = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { cardWidth, PopupLayout::kTitleBarHeight } });
    popupView_->addSubview(navView_);
    navLabel_ = std::make_shared<ui::Label>(ui::Rect { { 0, 0 }, { cardWidth, PopupLayout::kTitleBarHeight } });
    navLabel_->setTextAlignment(ui::TextAlignment::Center);
    navLabel_->setFont(ui::Font::named("Avenir-Medium", 18));
    navLabel_->setText(base::L("Select Theme"));
    navView_->addSubview(navLabel_);
    doneButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom,
        ui::Rect { { cardWidth - kDoneWidth, 0 }, { kDoneWidth, PopupLayout::kTitleBarHeight } });
    doneButton_->setTitle(base::L("Done"));
    doneButton_->titleLabel().setFont(ui::Font::named("Avenir-Heavy", 16));
    doneButton_->addAction(
        [this](ui::Control&) {
            auto self = shared_from_this();
            doneButtonTapped();
        },
        ui::ControlEvents::TouchUpInside);
    navView_->addSubview(doneButton_);

    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, PopupLayout::kTitleBarHeight },
            { cardWidth, popupView_->bounds().size.height - PopupLayout::kTitleBarHeight } },
        ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAccessibilityLabel(navLabel_->text()); // on no titled screen: named as its popup
    popupView_->addSubview(tableView_);

    setColors();
    colorsArray_ = ThemeConstants().getColorData();

    // Grows from a small, clear card.
    popupView_->setTransform(gfx::AffineTransform::makeScale(0.4, 0.4));
    popupView_->setAlpha(0);
    ui::Animator::animateWithDurationUsingSpring(
        0.5, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear, [card = popupView_] {
            card->setAlpha(1);
            card->setTransform(gfx::AffineTransform::identity());
        });
}

void ThemeSelectionView::attach()
{
    auto self = std::static_pointer_cast<ThemeSelectionView>(shared_from_this());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView_->reloadData();
}

void ThemeSelectionView::setColors()
{
    auto theme = AppThemeConfig::instance().getTheme();
    setBackgroundColor(ui::Color::clear());
    bgView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    popupView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    navView_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    navLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    doneButton_->setTitleColor(theme->fg_color_set_.theme_font_color_);
    tableView_->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    auto& layer = tableView_->layer();
    layer.setShadowColor(ui::Color::black());
    layer.setShadowOffset({ 0, 0 });
    layer.setShadowRadius(3);
    layer.setShadowOpacity(0.4);
}

void ThemeSelectionView::doneButtonTapped()
{
    auto self = shared_from_this();
    ui::Animator::animateWithDurationUsingSpring(
        0.5, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [this] {
            bgView_->setBackgroundColor(ui::Color::clear());
            popupView_->setTransform(gfx::AffineTransform::makeScale(0.4, 0.4));
            popupView_->setAlpha(0);
        },
        [self](bool) { std::static_pointer_cast<ui::View>(self)->removeFromSuperview(); });
}

int ThemeSelectionView::numberOfSectionsInTableView(ui::TableView&)
{
    return int(colorsArray_.size());
}

int ThemeSelectionView::numberOfRowsInSection(ui::TableView&, int section)
{
    return int(colorsArray_.at(size_t(section)).size());
}

std::optional<double> ThemeSelectionView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kThemeRowHeight;
}

std::optional<double> ThemeSelectionView::heightForHeaderInSection(ui::TableView&, int)
{
    return kThemeHeaderHeight;
}

std::shared_ptr<ui::View> ThemeSelectionView::viewForHeaderInSection(ui::TableView& table, int section)
{
    auto theme = AppThemeConfig::instance().getTheme();
    ui::Rect frame { { 0, 0 }, { table.bounds().size.width, kThemeHeaderHeight } };
    auto header = std::make_shared<ui::View>(frame);
    header->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    auto label = std::make_shared<ui::Label>(ui::Rect { { 15, 0 }, { frame.size.width - 15, kThemeHeaderHeight } });
    label->setFont(ui::Font::named("Avenir-Book", 15));
    label->setTextColor(theme->fg_color_set_.detail_text_font_color_);
    label->setText(base::L(section == 0 ? "Dark Themes" : "Light Themes"));
    header->addSubview(label);
    return header;
}

std::shared_ptr<ui::TableViewCell> ThemeSelectionView::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath)
{
    auto cell = ThemedTableViewCell::dequeue(
        table, "kCellIdentifier", ui::TableViewCellStyle::Default, [](ui::TableViewCell& made) {
            made.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            made.imageView().setImage(SettingsScreenStyle::templateImage("tick_white.png"));
            if (auto tick = colorWithHexString("15ff15"))
                made.imageView().setTintColor(*tick);
        });
    const auto& entry = colorsArray_.at(size_t(indexPath.section)).at(size_t(indexPath.row));
    cell->layer().setBorderWidth(0.33);
    cell->layer().setBorderColor(ui::Color::withWhite(0.1, 0.1));
    VXShadowTableViewCell::setShadowForCell(table, *cell, indexPath);
    // The cell shows any image it has, so an unticked row's tick is made clear instead.
    cell->imageView().setAlpha(entry.name_ == ThemeSettings::getThemeName() ? 1 : 0);
    // Each row shows its theme in that theme's own colours.
    cell->textLabel().setText(entry.name_);
    cell->textLabel().setTextColor(entry.fgColor_);
    cell->setBackgroundColor(entry.bgColor_);
    cell->contentView().setBackgroundColor(entry.bgColor_);
    cell->setAccessibilityIdentifier("Theme " + entry.name_);
    return cell;
}

std::optional<ui::IndexPath> ThemeSelectionView::indexPathForChosenRow(ui::TableView&)
{
    const auto chosen = ThemeSettings::getThemeName();
    for (std::size_t section = 0; section < colorsArray_.size(); ++section) {
        const auto& themes = colorsArray_[section];
        for (std::size_t row = 0; row < themes.size(); ++row) {
            if (themes[row].name_ == chosen)
                return ui::IndexPath::forRow(int(row), int(section));
        }
    }
    return std::nullopt;
}

void ThemeSelectionView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    auto self = shared_from_this();
    table.deselectRowAtIndexPath(indexPath, false);
    services::Analytics::logEvent(indexPath.section == 0 ? "AppTheme_Dark_Selected" : "AppTheme_Light_Selected");
    AppThemeConfig::instance().setTheme(colorsArray_.at(size_t(indexPath.section)).at(size_t(indexPath.row)).name_);
    table.reloadData();
    CustomThemes::setCustomThemes();
    setColors();
    if (auto delegate = themeSelectionDelegate_.lock())
        delegate->didThemeSelection();
    base::NotificationCenter::defaultCenter().post(
        base::Notification { std::string(kThemeChangedNotificationName), {}, {} });
}
