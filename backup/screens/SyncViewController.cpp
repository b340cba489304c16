#include "backup/screens/SyncViewController.h"

#include "platform/base/Localization.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include "backup/screens/detail/ScreenParts.h"
#include "interface/AppThemeConfig.h"
#include "interface/LoaderView.h"
#include "interface/MessageAlert.h"
#include "interface/ThemedTableViewCell.h"

namespace {

constexpr double kHeaderHeight = 40;
constexpr double kSyncRowHeight = 50;

} // namespace

SyncViewController::SyncViewController()
{
    setTitle(base::L("Cloud Sync"));
}

void SyncViewController::viewDidLoad()
{
    sessionObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        kValidatingSessionNotification, [this](const base::Notification&) { dropboxLoginRefresh(); });

    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto theme = AppThemeConfig::instance().getTheme();
    auto self = std::static_pointer_cast<SyncViewController>(sharedController());
    // The screen is as wide as the pane it is shown in.
    double width = view()->bounds().size.width;
    double height = view()->bounds().size.height;
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);

    tableView_
        = std::make_shared<ui::TableView>(ui::Rect { { 0, 0 }, { width, height } }, ui::TableViewStyle::InsetGrouped);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_->layer().setShadowColor(ui::Color::black());
    tableView_->layer().setShadowRadius(3);
    tableView_->layer().setShadowOffset({ 0, 3 });
    tableView_->layer().setShadowOpacity(0.1);
    tableView_->setSeparatorColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->setBackgroundView(nullptr);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setTableFooterView(std::make_shared<ui::View>());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);

    loaderView_ = std::make_shared<LoaderView>(LoaderView::centredFrame({ width, height }));
    loaderView_->setUserInteractionEnabled(false);
    loaderView_->setHidden(true);
    view()->addSubview(loaderView_);

    backup::screens::detail::setBackButton(*this, base::L("Back"));
}

void SyncViewController::backButtonTapped()
{
    auto* navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1)
        (void)navigation->popViewControllerAnimated(true);
}

void SyncViewController::dropboxLoginRefresh()
{
    if (tableView_)
        tableView_->reloadData();
}

void SyncViewController::dropBoxAuthentication()
{
    MessageAlert::show("", base::L("DropBox Sync is not available on this computer. Nothing was changed."));
}

int SyncViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return 1;
}

std::optional<double> SyncViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kSyncRowHeight;
}

std::optional<double> SyncViewController::heightForHeaderInSection(ui::TableView&, int)
{
    return kHeaderHeight;
}

std::optional<std::string> SyncViewController::titleForHeaderInSection(ui::TableView&, int section)
{
    return section == 0 ? base::L("Cloud Sync") : std::string();
}

std::shared_ptr<ui::View> SyncViewController::viewForHeaderInSection(ui::TableView& tableView, int section)
{
    return backup::screens::detail::makeSectionHeader(
        view()->bounds().size.width, kHeaderHeight, titleForHeaderInSection(tableView, section).value_or(""));
}

std::shared_ptr<ui::TableViewCell> SyncViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    auto theme = AppThemeConfig::instance().getTheme();
    // A fresh cell each time, as the row's button keeps no state worth reusing.
    auto cell = std::make_shared<ThemedTableViewCell>(ui::TableViewCellStyle::Value1, "Cell");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    auto icon = std::make_shared<ui::ImageView>(ui::Rect { { 20, 10 }, { 30, 30 } });
    auto image = ui::Image::named("Dropbox.png");
    icon->setImage(image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr);
    icon->setContentMode(ui::ContentMode::ScaleAspectFit);
    icon->setTintColor(theme->fg_color_set_.theme_font_color_);
    cell->contentView().addSubview(icon);

    // The row keeps the button at its right end, whatever width the table gives the row.
    double contentWidth = cell->contentView().bounds().size.width;
    auto label = std::make_shared<ui::Label>(ui::Rect { { 70, 5 }, { contentWidth - 170, 40 } });
    label->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    label->setFont(ui::Font::named("Avenir-Medium", 16));
    label->setTextColor(theme->fg_color_set_.text_font_color_);
    label->setText(base::L("DropBox Sync"));
    cell->contentView().addSubview(label);
    cell->setAccessibilityLabel(label->text()); // the row, and its Link button, are called by it

    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setFrame({ { contentWidth - 95, 7.5 }, { 75, 35 } });
    button->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin);
    button->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    button->titleLabel().setFont(ui::Font::named("Avenir-Book", 14));
    button->setTitleColor(theme->fg_color_set_.theme_font_color_);
    button->layer().setBorderWidth(1);
    button->layer().setBorderColor(theme->fg_color_set_.theme_font_color_);
    button->layer().setCornerRadius(35 / 2.0);
    button->setTitle(base::L("Link"));
    button->setAccessibilityIdentifier("SyncViewController.dropbox");
    std::weak_ptr<SyncViewController> weak = std::static_pointer_cast<SyncViewController>(sharedController());
    button->addAction(
        [weak](ui::Control&) {
            if (auto screen = weak.lock())
                screen->dropBoxAuthentication();
        },
        ui::ControlEvents::TouchUpInside);
    cell->contentView().addSubview(button);
    return cell;
}
