#include "reports/screens/ReportChrome.h"

#include "platform/base/Localization.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "interface/AppCentral.h"
#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"
#include "interface/NavBarTitleLabel.h"
#include "interface/TextContrast.h"
#include "interface/VXBackButton.h"
#include "interface/accounts/AccountSelectionView.h"

namespace {

constexpr double kDateWidth = 180;
constexpr double kDateHeight = 32;
constexpr double kArrowWidth = 50;
constexpr double kHeadingHeight = 30;

ui::Color accent()
{
    return AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_;
}

std::shared_ptr<ui::Image> templateImage(const std::string& name)
{
    auto image = ui::Image::named(name);
    return image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
}

// Calls `tapped`, when there is one, on each tap of `control`.
void onTap(ui::Control& control, std::function<void()> tapped)
{
    control.addAction(
        [tapped = std::move(tapped)](ui::Control&) {
            if (tapped)
                tapped();
        },
        ui::ControlEvents::TouchUpInside);
}

} // namespace

std::shared_ptr<NavBarTitleLabel> ReportChrome::makeTitleLabel(const std::string& text, std::function<void()> tapped)
{
    auto label = std::make_shared<NavBarTitleLabel>();
    label->setText(text);
    label->setTextColor(AppThemeConfig::instance().getTheme()->fg_color_set_.text_font_color_);
    label->setUserInteractionEnabled(true);
    label->setAccessibilityIdentifier("report.title");
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([tapped = std::move(tapped)](ui::GestureRecognizer&) {
        if (tapped)
            tapped();
    });
    label->addGestureRecognizer(tap);
    return label;
}

std::shared_ptr<ui::Button> ReportChrome::makeDotsButton(ui::Size size, std::function<void()> tapped)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect { { 0, 0 }, size });
    button->setAccessibilityIdentifier("report.account");
    button->setAccessibilityLabel(base::L("Select Account"));
    button->setImage(templateImage("more_dots"));
    button->setTintColor(accent());
    onTap(*button, std::move(tapped));
    return button;
}

std::shared_ptr<ui::Button> ReportChrome::makeArrowButton(
    const std::string& name, const std::string& label, const ui::Rect& frame, std::function<void()> tapped)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    button->setImage(templateImage(name));
    button->setTintColor(accent());
    button->setAccessibilityIdentifier("report." + name);
    button->setAccessibilityLabel(label);
    onTap(*button, std::move(tapped));
    return button;
}

ReportChrome::PeriodCaption ReportChrome::addPeriodCaption(ui::View& view, double width, double dateFontSize,
    const std::string& dateIdentifier, std::function<void()> previous, std::function<void()> next)
{
    const auto current = AppThemeConfig::instance().getTheme();
    const double top = AppCentral::instance().isSplitView() ? 58 : 38;
    PeriodCaption caption;
    caption.date
        = std::make_shared<ui::Label>(ui::Rect { { (width - kDateWidth) / 2, top }, { kDateWidth, kDateHeight } });
    caption.date->setAccessibilityIdentifier(dateIdentifier);
    caption.date->setAdjustsFontSizeToFitWidth(true);
    caption.date->setFont(ui::Font::named("Avenir-Medium", dateFontSize));
    // The accent, as dark (or light) as it must be to read on the report's background.
    caption.date->setTextColor(
        readableTextColor(current->bg_color_set_.non_text_bg_color_, current->fg_color_set_.theme_font_color_));
    caption.date->setTextAlignment(gfx::TextAlignment::Center);
    view.addSubview(caption.date);
    const auto dateFrame = caption.date->frame();
    caption.previous = makeArrowButton("prev_arrow", base::L("Previous period"),
        { { dateFrame.minX() - kArrowWidth, top }, { kArrowWidth, kDateHeight } }, std::move(previous));
    caption.next = makeArrowButton("next_arrow", base::L("Next period"),
        { { dateFrame.maxX(), top }, { kArrowWidth, kDateHeight } }, std::move(next));
    view.addSubview(caption.previous);
    view.addSubview(caption.next);
    caption.heading = std::make_shared<ui::Label>(ui::Rect { { 0, dateFrame.maxY() }, { width, kHeadingHeight } });
    caption.heading->setFont(ui::Font::named("Avenir-Book", 16));
    caption.heading->setTextColor(current->fg_color_set_.text_font_color_);
    caption.heading->setTextAlignment(gfx::TextAlignment::Center);
    view.addSubview(caption.heading);
    return caption;
}

void ReportChrome::setBackButton(ui::ViewController& screen, std::function<void()> tapped)
{
    auto back = std::make_shared<VXBackButton>(ui::Rect { { 5, 0 }, { 80, 50 } }, base::L("Back"));
    back->setAccessibilityIdentifier("report.back");
    onTap(*back, std::move(tapped));
    screen.navigationItem().setHidesBackButton(true);
    screen.navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
}

void ReportChrome::openAccountSwitcher(
    ui::View& view, const std::weak_ptr<AppFrame>& root, std::weak_ptr<AccountSelectionViewDelegate> delegate)
{
    auto* window = view.window();
    if (!window)
        return;
    auto frame = root.lock();
    auto sheet = AccountSelectionView::make(
        { { 0, 0 }, window->bounds().size }, root, frame ? frame->defaultAccount() : nullptr);
    sheet->setSelectionDelegate_(std::move(delegate));
    window->presentOverlay(sheet);
}
