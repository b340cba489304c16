#include "shell/LeftViewController.h"

#include <functional>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include "interface/AppThemeConfig.h"
#include "interface/TextContrast.h"
#include "interface/ThemedTableViewCell.h"
#include "shell/VlxSplitViewController.h"

namespace {

constexpr double kTitleTop = 20;
constexpr double kTitleHeight = 50;
constexpr double kTableTop = 64;
constexpr int kArrowTag = 3;
constexpr double kArrowRightInset = 58;
constexpr double kArrowTop = 25.5;
constexpr ui::Size kArrowSize { 8, 14 };
constexpr ui::Color kChevronGrey = ui::Color::fromRGBA8(142, 142, 147); // the rows' chevron in its design

std::shared_ptr<ui::Image> templateImage(const std::string& name)
{
    auto image = ui::Image::named(name);
    return image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
}

// The menu's list: where the arrows left its keys is forgotten once Tab takes the keys away, so
// that they come back on the current screen's row, the one row the menu marks.
class MenuTable : public ui::TableView {
public:
    using ui::TableView::TableView;

    std::function<void()> keysLeft;

    void keysDidLeave() override
    {
        ui::TableView::keysDidLeave();
        if (keysLeft)
            keysLeft();
    }
};

} // namespace

LeftViewController::LeftViewController() = default;

LeftViewController::~LeftViewController()
{
    base::trace("Dealloc");
}

void LeftViewController::viewDidLoad()
{
    themeObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kThemeChangedNotificationName), [this](const base::Notification&) { didThemeSelection(); });

    auto theme = AppThemeConfig::instance().getTheme();
    navLabel_ = std::make_shared<ui::Label>(ui::Rect { { 0, kTitleTop }, { kMenuWidth, kTitleHeight } });
    navLabel_->setFont(ui::Font::named("Avenir-Medium", 20));
    navLabel_->setText(base::L("Tallibo"));
    navLabel_->setTextAlignment(ui::TextAlignment::Center);
    navLabel_->setUserInteractionEnabled(false);
    view()->addSubview(navLabel_);

    tableViewTextArr_ = { base::L("Accounts"), base::L("History"), base::L("App Themes"), base::L("Reports"),
        base::L("Security"), base::L("Utilities"), base::L("Settings"), base::L("Recent") };
    tableViewImageArr_ = { "account.png", "history.png", "themes.png", "reports.png", "security.png", "utilities.png",
        "info.png", "recent.png" };
    tableViewHighlightImageArr_ = { "account_mo.png", "history_mo.png", "themes_mo.png", "reports_mo.png",
        "security_mo.png", "utilities_mo.png", "info_mo.png", "recent_mo.png" };
    selectedMenuIndex_ = 0;

    double height = view()->bounds().size.height;
    auto menu = std::make_shared<MenuTable>(
        ui::Rect { { 0, kTableTop }, { kMenuWidth, height - kTableTop } }, ui::TableViewStyle::InsetGrouped);
    std::weak_ptr<LeftViewController> weak = std::static_pointer_cast<LeftViewController>(sharedController());
    menu->keysLeft = [weak] {
        if (auto self = weak.lock())
            self->keysToMenuRow();
    };
    tableView_ = menu;
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setAccessibilityLabel(base::L("Menu"));
    auto self = std::static_pointer_cast<LeftViewController>(sharedController());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView_->setAlwaysBounceVertical(true);
    auto& shadow = tableView_->layer();
    shadow.setShadowColor(ui::Color::black());
    shadow.setShadowRadius(3);
    shadow.setShadowOffset({ 0, 3 });
    shadow.setShadowOpacity(0.1);
    view()->addSubview(tableView_);
    setColors();
    keysToMenuRow();
}

void LeftViewController::keysToMenuRow()
{
    // The menu's keys stand on the current screen's row: Tab into the menu rings it, the arrows
    // step from it, and Enter opens the row they stand on. The row looks as it did: the menu shows
    // the current screen by its accent, not by a selection.
    if (!tableView_ || selectedMenuIndex_ >= tableView_->numberOfRowsInSection(0))
        return;
    const auto row = ui::IndexPath::forRow(selectedMenuIndex_, 0);
    const bool shownSelected = tableView_->indexPathForSelectedRow() == row;
    tableView_->selectRowAtIndexPath(row, false, ui::TableViewScrollPosition::None);
    if (!shownSelected)
        tableView_->deselectRowAtIndexPath(row, false);
}

void LeftViewController::viewWillAppear(bool animated)
{
    (void)animated;
    setColors();
    tableView_->setSeparatorColor(ui::Color::clear());
}

void LeftViewController::setColors()
{
    if (!isViewLoaded())
        return;
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    navLabel_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    navLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->reloadData();
}

int LeftViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return int(tableViewTextArr_.size());
}

std::optional<double> LeftViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> LeftViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell
        = ThemedTableViewCell::dequeue(tableView, "Cell", ui::TableViewCellStyle::Default, [](ui::TableViewCell& made) {
              made.textLabel().setFont(ui::Font::named("Avenir-Heavy", 16));
              auto arrow = std::make_shared<ui::ImageView>();
              arrow->setTag(kArrowTag);
              arrow->setContentMode(ui::ContentMode::ScaleAspectFit);
              made.addSubview(arrow);
          });
    auto theme = AppThemeConfig::instance().getTheme();
    const auto& accent = theme->fg_color_set_.theme_font_color_;
    int row = indexPath.row;
    bool highlighted = row == selectedMenuIndex_;

    cell->textLabel().setText(tableViewTextArr_[row]);
    if (highlighted)
        cell->textLabel().setTextColor(accent);
    cell->imageView().setImage(templateImage(highlighted ? tableViewHighlightImageArr_[row] : tableViewImageArr_[row]));
    cell->imageView().setTintColor(accent);
    cell->setAccessibilityIdentifier("LeftMenuRow" + std::to_string(row));

    for (const auto& subview : cell->subviews()) {
        if (subview->tag() != kArrowTag)
            continue;
        auto arrow = std::static_pointer_cast<ui::ImageView>(subview);
        arrow->setFrame(ui::Rect { { tableView.bounds().size.width - kArrowRightInset, kArrowTop }, kArrowSize });
        if (highlighted) {
            arrow->setImage(templateImage("rightArrow_mo.png"));
            arrow->setTintColor(accent);
        } else {
            // The chevron's grey, as dark (or light) as an icon needs to be on the menu.
            arrow->setImage(templateImage("rightArrow.png"));
            arrow->setTintColor(
                readableTextColor({ theme->bg_color_set_.text_bg_color_, theme->bg_color_set_.non_text_bg_color_ },
                    kChevronGrey, kMinimumIconContrast));
        }
    }
    return cell;
}

void LeftViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    selectMenuRow(indexPath.row);
}

void LeftViewController::selectMenuRow(int row)
{
    if (row < 0 || row >= int(tableViewTextArr_.size()))
        return;
    selectedMenuIndex_ = row;
    base::trace("Side menu opened: " + tableViewTextArr_[std::size_t(row)]);
    if (splitViewCtrl_) {
        switch (row) {
        case 0:
            splitViewCtrl_->didAccountSelected();
            break;
        case 1:
            splitViewCtrl_->didHistorySelected();
            break;
        case 2:
            splitViewCtrl_->didThemeSelected();
            break;
        case 3:
            splitViewCtrl_->didReportsSelected();
            break;
        case 4:
            splitViewCtrl_->didSecuritySelected();
            break;
        case 5:
            splitViewCtrl_->didUtilitiesSelected();
            break;
        case 6:
            splitViewCtrl_->didInfoSelected();
            break;
        case 7:
            splitViewCtrl_->didRecentSelected();
            break;
        }
    }
    if (tableView_)
        tableView_->reloadData();
    keysToMenuRow();
}
