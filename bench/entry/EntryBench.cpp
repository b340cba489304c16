// A key typed on the physical keyboard into the amount popup, through the host's input path to
// the calculator, then the layout and a full redraw of the window at scale 1: the most a key
// press can cost before its frame is on screen (the window's presenter redraws only what changed).

#include <memory>

#include <benchmark/benchmark.h>

#include "platform/base/Locale.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/host/Driver.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Window.h"

#include "bench/BenchStore.h"
#include "entry/screens/popups/AmountView.h"
#include "interface/AppThemeConfig.h"

namespace {

constexpr double kNow = 1768478400; // 2026-01-15 12:00 UTC

void keyPressToRedrawnAmountPopup(benchmark::State& state)
{
    bench::ScratchHome home { "entry", kNow };
    base::Locale::setCurrent(base::Locale("en_US"));
    ui::Animator::setInstant(true);
    AppThemeConfig::instance().setTheme(state.range(0) ? "Tallibo Dark" : "Tallibo Light");
    host::Driver driver("iPhone 6", 1);
    auto window = driver.showInWindow(std::make_shared<ui::View>());
    base::NumberFormatter dollars(base::NumberStyle::Currency, base::Locale("en_US"));
    dollars.setCurrencyCode("USD");
    auto popup = AmountView::create(window->bounds(), base::Decimal(1234), dollars);
    window->addSubview(popup);
    driver.pumpUntilIdle();
    auto bitmap = gfx::Bitmap::withPointSize(window->bounds().size, 1);

    bool typeDigit = true;
    for (auto _ : state) {
        // A digit and then backspace, so the text stays short and every key changes it.
        if (typeDigit)
            (void)driver.typeText("5");
        else
            driver.pressKey(ui::Key::Backspace);
        typeDigit = !typeDigit;
        window->layoutIfNeeded();
        gfx::Context context(bitmap);
        ui::Renderer::drawWindow(*window, context);
    }
}
BENCHMARK(keyPressToRedrawnAmountPopup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
