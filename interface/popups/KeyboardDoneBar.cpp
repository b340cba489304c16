#include "interface/popups/KeyboardDoneBar.h"

#include <optional>
#include <utility>

#include "platform/base/Localization.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Toolbar.h"

#include "interface/AppThemeConfig.h"
#include "interface/TextContrast.h"

std::shared_ptr<ui::Toolbar> KeyboardDoneBar::make(double width, std::function<void()> done)
{
    auto& config = AppThemeConfig::instance();
    const auto tint = config.isDarkThemeSelected() ? std::optional<ui::Color>(ui::Color::black()) : std::nullopt;
    auto bar = std::make_shared<ui::Toolbar>(ui::Rect { { 0, 0 }, { width, ui::Toolbar::kHeight } });
    bar->setBarTintColor(tint);
    const auto font = ui::Font::named("Avenir-Medium", 20);
    auto item = ui::BarButtonItem::withTitle(
        base::L("Done"), ui::BarButtonItemStyle::Plain, [done = std::move(done)](ui::BarButtonItem&) {
            if (done)
                done();
        });
    item->setTitleTextAttributes({ readableTextColor(tint.value_or(ui::Toolbar::kDefaultBarColor),
                                       config.getTheme()->fg_color_set_.theme_font_color_, font),
        font });
    bar->setItems({ ui::BarButtonItem::flexibleSpace(), item });
    return bar;
}
