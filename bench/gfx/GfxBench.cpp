#include <benchmark/benchmark.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/tests/SampleScreen.h"

namespace {

using gfx::testing::SampleScreen;

// One full redraw of the sample screen into a bitmap at the given scale: gradient, two shadowed cards, seven
// texts (one shrinking to fit), a tinted icon and a donut of four slices.
void redrawSampleScreen(benchmark::State& state)
{
    double scale = static_cast<double>(state.range(0));
    gfx::Bitmap bitmap = gfx::Bitmap::withPointSize(SampleScreen::kSize, scale);
    SampleScreen screen(scale);
    for (auto _ : state) {
        gfx::Context context(bitmap);
        benchmark::DoNotOptimize(screen.draw(context));
    }
}
BENCHMARK(redrawSampleScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
