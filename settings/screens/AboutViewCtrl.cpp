#include "settings/screens/AboutViewCtrl.h"

#include "platform/base/Bundle.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include "interface/AppThemeConfig.h"
#include "interface/ThemedTableViewCell.h"
#include "settings/screens/SettingsScreenStyle.h"

namespace {

constexpr int kAppNameTag = 1;
constexpr int kVersionTag = 2;

} // namespace

AboutViewCtrl::AboutViewCtrl()
{
    setTitle(base::L("About"));
}

void AboutViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    auto self = std::static_pointer_cast<AboutViewCtrl>(sharedController());
    tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::InsetGrouped);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    SettingsScreenStyle::styleTable(*tableView_);
    tableView_->setTableFooterView(std::make_shared<ui::View>());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    std::weak_ptr<AboutViewCtrl> weak = self;
    SettingsScreenStyle::addBackButton(*this, 5, [weak] {
        if (auto screen = weak.lock())
            screen->backButtonTapped();
    });
}

void AboutViewCtrl::showProductPage()
{
    if (auto status = services::UrlOpener::open(kProductPage); !status)
        base::log("The product page could not be opened: " + status.message());
}

void AboutViewCtrl::backButtonTapped()
{
    SettingsScreenStyle::popScreen(*this);
}

int AboutViewCtrl::numberOfRowsInSection(ui::TableView&, int)
{
    return 1;
}

std::optional<double> AboutViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    return indexPath.section == 0 ? 90 : 50;
}

std::shared_ptr<ui::TableViewCell> AboutViewCtrl::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath)
{
    auto theme = AppThemeConfig::instance().getTheme();
    auto cell = ThemedTableViewCell::dequeue(
        table, "Cell", ui::TableViewCellStyle::Default, [&theme](ui::TableViewCell& made) {
            made.textLabel().setFont(ui::Font::named("Avenir-Medium", 17));
            auto name = std::make_shared<ui::Label>(ui::Rect { { 100, 5 }, { 200, 50 } });
            name->setTag(kAppNameTag);
            name->setFont(ui::Font::named("Avenir-Medium", 17));
            name->setTextColor(theme->fg_color_set_.text_font_color_);
            name->setNumberOfLines(2);
            name->setAdjustsFontSizeToFitWidth(true);
            made.contentView().addSubview(name);
            auto version = std::make_shared<ui::Label>(ui::Rect { { 100, 56 }, { 200, 20 } });
            version->setTag(kVersionTag);
            version->setFont(ui::Font::named("Avenir-Medium", 17));
            version->setTextColor(theme->fg_color_set_.theme_font_color_);
            made.contentView().addSubview(version);
        });
    auto* name = static_cast<ui::Label*>(cell->contentView().viewWithTag(kAppNameTag));
    auto* version = static_cast<ui::Label*>(cell->contentView().viewWithTag(kVersionTag));
    if (indexPath.section == 0) {
        cell->imageView().setImage(ui::Image::named("Icon-60"));
        cell->textLabel().setText("");
        name->setText("Tallibo Expense Tracker");
        version->setText(base::L("v %@", { base::Bundle::shortVersion() }));
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setAccessoryView(nullptr);
    } else {
        cell->imageView().setImage(nullptr);
        cell->textLabel().setText(base::L("More App Details"));
        name->setText("");
        version->setText("");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
        cell->setAccessoryView(SettingsScreenStyle::arrowView());
    }
    return cell;
}

void AboutViewCtrl::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    if (indexPath.section != 1)
        return;
    table.deselectRowAtIndexPath(indexPath, true);
    showProductPage();
}
