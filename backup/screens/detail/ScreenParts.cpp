#include "backup/screens/detail/ScreenParts.h"

#include "platform/base/DateFormatter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include "interface/AppTheme.h"
#include "interface/HexColor.h"
#include "interface/VXBackButton.h"
#include "interface/VlxNavBarBottomLine.h"

namespace backup::screens::detail {

std::string mediumDate(base::Date date)
{
    base::DateFormatter formatter;
    formatter.setDateStyle(base::DateStyle::Medium);
    formatter.setTimeStyle(base::DateStyle::None);
    return formatter.stringFromDate(date);
}

std::shared_ptr<ui::View> makeSectionHeader(double width, double height, const std::string& text)
{
    std::string capitals = text;
    for (auto& c : capitals)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    auto header = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, { width, height } });
    auto label = std::make_shared<ui::Label>(ui::Rect { { 20, 8 }, { width, 20 } });
    label->setFont(ui::Font::named("Avenir-Heavy", 17));
    label->setTextColor(hexColor("666666"));
    label->setText(capitals);
    header->addSubview(label);
    return header;
}

void addBarBottomLine(ui::ViewController& screen)
{
    auto* navigation = screen.navigationController();
    if (!navigation)
        return;
    auto& bar = navigation->navigationBar();
    auto line = std::make_shared<VlxNavBarBottomLine>(
        ui::Rect { { 0, bar.bounds().size.height - 1 }, { bar.bounds().size.width, 1 } });
    line->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleTopMargin);
    bar.addSubview(line);
}

void setBackButton(ui::ViewController& screen, const std::string& title, std::function<void()> tapped)
{
    auto back = std::make_shared<VXBackButton>(ui::Rect { { 5, 0 }, { 80, 50 } }, title);
    back->setAccessibilityIdentifier("BackButton");
    back->addAction(
        [tapped = std::move(tapped)](ui::Control&) {
            if (tapped)
                tapped();
        },
        ui::ControlEvents::TouchUpInside);
    screen.navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
}

} // namespace backup::screens::detail
