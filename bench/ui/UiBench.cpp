#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

// A thousand subtitle rows with a disclosure chevron, as the history list shows them.
class Thousand : public ui::TableViewDataSource {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return 1000; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& table, const ui::IndexPath& indexPath) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("Row");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "Row");
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        }
        cell->textLabel().setText("Groceries " + std::to_string(indexPath.row));
        cell->detailTextLabel().setText("15 Jan 2026 · 12.50");
        return cell;
    }
};

// One frame: the offset moves by a finger's worth, then layout and a full redraw of the window
// at scale 1.
void scrollThousandRows(benchmark::State& state)
{
    auto window = std::make_shared<ui::Window>(ui::Rect(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto table = std::make_shared<ui::TableView>(window->bounds());
    auto rows = std::make_shared<Thousand>();
    table->setDataSource(rows);
    window->addSubview(table);
    auto bitmap = gfx::Bitmap::withPointSize({ 375, 667 }, 1);
    double y = 0;
    double step = 13; // points per frame, a brisk scroll
    double end = table->contentSize().height - 667;
    for (auto _ : state) {
        y += step;
        if (y > end || y < 0) {
            step = -step;
            y += 2 * step;
        }
        table->setContentOffset({ 0, y });
        window->layoutIfNeeded();
        gfx::Context context(bitmap);
        ui::Renderer::drawWindow(*window, context);
    }
    state.counters["cells"] = table->cellsCreated();
}
BENCHMARK(scrollThousandRows)->Unit(benchmark::kMillisecond);

} // namespace
