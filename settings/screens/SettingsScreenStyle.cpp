#include "settings/screens/SettingsScreenStyle.h"

#include "platform/base/Localization.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

#include "interface/AppThemeConfig.h"
#include "interface/VXBackButton.h"

void SettingsScreenStyle::styleTable(ui::TableView& table)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto& layer = table.layer();
    layer.setShadowColor(ui::Color::black());
    layer.setShadowRadius(3);
    layer.setShadowOffset({ 0, 3 });
    layer.setShadowOpacity(0.1);
    table.setBackgroundView(nullptr);
    table.setBackgroundColor(ui::Color::clear());
    table.setSeparatorColor(theme->bg_color_set_.non_text_bg_color_);
}

bool SettingsScreenStyle::hasScreenBehind(const ui::ViewController& screen)
{
    auto* navigation = screen.navigationController();
    if (!navigation || navigation->viewControllers().empty())
        return true;
    bool root = navigation->viewControllers().front().get() == &screen;
    return !root || navigation->parentViewController() == nullptr;
}

void SettingsScreenStyle::addBackButton(ui::ViewController& screen, double x, std::function<void()> action)
{
    if (!hasScreenBehind(screen))
        return;
    auto back = std::make_shared<VXBackButton>(ui::Rect { { x, 0 }, { 80, 50 } }, base::L("Back"));
    back->setAccessibilityIdentifier("BackButton");
    back->addAction([action = std::move(action)](ui::Control&) { action(); }, ui::ControlEvents::TouchUpInside);
    screen.navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
}

void SettingsScreenStyle::popScreen(ui::ViewController& screen)
{
    auto* navigation = screen.navigationController();
    if (navigation && navigation->viewControllers().size() > 1)
        (void)navigation->popViewControllerAnimated(true);
}

std::shared_ptr<ui::Image> SettingsScreenStyle::templateImage(const std::string& name)
{
    auto image = ui::Image::named(name);
    return image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
}

std::shared_ptr<ui::ImageView> SettingsScreenStyle::arrowView()
{
    auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("rightArrow.png"));
    arrow->setHighlightedImage(ui::Image::named("rightArrow.png"));
    return arrow;
}

void SettingsScreenStyle::styleMenuCell(ui::TableViewCell& cell, const std::string& title, const std::string& icon)
{
    cell.textLabel().setText(title);
    cell.setAccessibilityIdentifier("Row " + title);
    cell.imageView().setImage(templateImage(icon));
    cell.imageView().setTintColor(AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
}
