#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include "UiTestSupport.h"

namespace tableviewcelltests {

using namespace ui;

// A Value1 cell gives its detail the room its text needs, as far as the text label leaves it
// ("Weekly shop, Lidl" beside "Comments" was cut to "Weekly shop,…" with room to spare); where
// both need more than the row has, each keeps at least half of it.
TEST(TableViewCell, Value1DetailTakesTheRoomItsTitleLeaves)
{
    struct Case {
        const char* title;
        const char* detail;
        bool titleWhole;
        bool detailWhole;
    };
    const Case cases[] = {
        { "Comments", "Weekly shop, Lidl", true, true },
        { "Amount", "$12.50", true, true },
        { "Comments", "A note of the week's shopping far too long to fit in one row", true, false },
        { "A title of the row long enough to need the whole row", "$12.50", false, true },
        { "A title of the row long enough to need the whole row", "A note far too long to fit in the row", false,
            false },
    };
    constexpr double kWidth = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " | " + c.detail);
        auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Value1, "cell");
        cell->setFrame(Rect(0, 0, kWidth, 44));
        cell->textLabel().setText(c.title);
        cell->detailTextLabel().setText(c.detail);
        cell->layoutIfNeeded();
        auto whole = [](const Label& label) {
            return label.sizeThatFits({ 0, 0 }).width <= label.bounds().width() + 0.01;
        };
        const Label& title = cell->textLabel();
        const Label& detail = cell->detailTextLabel();
        EXPECT_EQ(whole(title), c.titleWhole) << "title " << title.bounds().width();
        EXPECT_EQ(whole(detail), c.detailWhole) << "detail " << detail.bounds().width();
        EXPECT_LE(title.frame().maxX(), detail.frame().minX()) << "the two overlap";
        EXPECT_LE(detail.frame().maxX(), kWidth);
        const double room = detail.frame().maxX() - title.frame().minX();
        if (!c.titleWhole && !c.detailWhole) {
            EXPECT_GE(detail.bounds().width(), room / 2 - 5);
            EXPECT_GE(title.bounds().width(), room / 2 - 10);
        }
    }
}

} // namespace tableviewcelltests
