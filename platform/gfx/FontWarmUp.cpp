#include "platform/gfx/FontWarmUp.h"

#include <memory>
#include <thread>

#include <pango/pangocairo.h>

#include "platform/base/NoDestructor.h"
#include "platform/gfx/detail/TextLayout.h"

namespace gfx {

namespace {

    // The loading thread and the font map it fills; the map passes to adopt() once the thread
    // has ended.
    struct Loading {
        std::thread thread;
        PangoFontMap* fontMap = nullptr;
    };

    std::unique_ptr<Loading>& current()
    {
        static base::NoDestructor<std::unique_ptr<Loading>> loading;
        return *loading;
    }

    void load(PangoFontMap* fontMap, const std::vector<FontDescription>& fonts)
    {
        // A short text set in each font loads its faces as text layout looks them up (the font
        // configuration too, the first time).
        PangoContext* context = detail::newLayoutContext(fontMap);
        for (const auto& font : fonts) {
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_text(layout, "Aa 0123456789", -1);
            PangoFontDescription* description = detail::makePangoFont(font);
            pango_layout_set_font_description(layout, description);
            pango_font_description_free(description);
            int width = 0;
            int height = 0;
            pango_layout_get_size(layout, &width, &height);
            g_object_unref(layout);
        }
        g_object_unref(context);
    }

} // namespace

void FontWarmUp::start(std::vector<FontDescription> fonts)
{
    auto& loading = current();
    if (loading || fonts.empty())
        return;
    loading = std::make_unique<Loading>();
    loading->fontMap = pango_cairo_font_map_new();
    loading->thread = std::thread([fontMap = loading->fontMap, fonts = std::move(fonts)] { load(fontMap, fonts); });
}

void FontWarmUp::adopt()
{
    auto& loading = current();
    if (!loading)
        return;
    loading->thread.join();
    (void)detail::adoptFontMap(loading->fontMap);
    loading.reset();
}

void FontWarmUp::noteFontsLaidOut(bool on)
{
    detail::noteFontsLaidOut(on);
}

std::vector<FontDescription> FontWarmUp::fontsLaidOut()
{
    return detail::fontsLaidOut();
}

} // namespace gfx
