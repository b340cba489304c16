#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/host/tests/TestText.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"

namespace {

using ui::IndexPath;

class TitledCell : public ui::CollectionViewCell {
public:
    TitledCell()
        : label(std::make_shared<ui::Label>(ui::Rect(0, 0, 60, 20)))
    {
        contentView().addSubview(label);
    }
    std::shared_ptr<ui::Label> label;
};

// Two sections of a category grid: the second with wider insets and taller headers.
class Grid : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    std::vector<int> counts = { 7, 3 };
    std::vector<std::string> log;

    int numberOfSectionsInCollectionView(ui::CollectionView&) override { return int(counts.size()); }
    int numberOfItemsInSection(ui::CollectionView&, int section) override { return counts[std::size_t(section)]; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView& view, const IndexPath& indexPath) override
    {
        auto cell
            = std::static_pointer_cast<TitledCell>(view.dequeueReusableCellWithReuseIdentifier("Item", indexPath));
        cell->label->setText("Item " + indexPath.description());
        return cell;
    }
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(
        ui::CollectionView& view, ui::CollectionElementKind kind, const IndexPath& indexPath) override
    {
        auto header = view.dequeueReusableSupplementaryView(kind, "Header", indexPath);
        header->setAccessibilityLabel("Header " + std::to_string(indexPath.section));
        return header;
    }
    std::optional<ui::EdgeInsets> insetForSectionAtIndex(ui::CollectionView&, int section) override
    {
        return section == 0 ? ui::EdgeInsets { 10, 10, 10, 10 } : ui::EdgeInsets { 20, 40, 30, 40 };
    }
    std::optional<ui::Size> referenceSizeForHeaderInSection(ui::CollectionView&, int section) override
    {
        return ui::Size { 0, section == 0 ? 30.0 : 50.0 };
    }
    void didSelectItemAtIndexPath(ui::CollectionView&, const IndexPath& indexPath) override
    {
        log.push_back("select " + indexPath.description());
    }
};

using hosttest::describe;

TEST(CollectionView, FlowLayoutPlacesItemsByTheInsetsOfEachSection)
{
    host::Driver driver;
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = { 80, 60 };
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 15;
    auto grid = std::make_shared<Grid>();
    auto view = std::make_shared<ui::CollectionView>(ui::Rect(0, 0, 375, 667), layout);
    view->registerClass<TitledCell>("Item");
    view->registerSupplementaryClass([] { return std::make_shared<ui::CollectionReusableView>(); },
        ui::CollectionElementKind::SectionHeader, "Header");
    view->setDataSource(grid);
    view->setDelegate(grid);
    driver.showInWindow(view);

    // Section 0: 355 points of room hold four items a line; the spare 5 points spread over three
    // gaps. The last line keeps that spacing so that the columns line up.
    // Section 1: its one line is also its last, so it keeps the minimum spacing; its header is
    // 50 high below section 0's bottom inset.
    struct Case {
        IndexPath item;
        const char* frame;
    };
    const Case cases[] = {
        { { 0, 0 }, "10,40 80x60" },
        { { 0, 1 }, "101.7,40 80x60" },
        { { 0, 3 }, "285,40 80x60" },
        { { 0, 4 }, "10,115 80x60" },
        { { 0, 6 }, "193.3,115 80x60" },
        { { 1, 0 }, "40,255 80x60" },
        { { 1, 1 }, "130,255 80x60" },
        { { 1, 2 }, "220,255 80x60" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(view->frameForItemAtIndexPath(c.item)), c.frame) << c.item.description();
    EXPECT_EQ(
        describe(view->frameForSupplementaryElement(ui::CollectionElementKind::SectionHeader, 1)), "0,185 375x50");
    EXPECT_EQ(view->contentSize().height, 255 + 60 + 30);
    // The cells on screen sit where the layout says, and the headers were made from their class.
    for (const auto& c : cases)
        EXPECT_EQ(describe(view->cellForItemAtIndexPath(c.item)->frame()), c.frame) << c.item.description();
    EXPECT_TRUE(driver.find("Header 1"));

    // A tap selects the item under it.
    driver.tapAt({ 40 + 40, 255 + 30 });
    EXPECT_EQ(grid->log, std::vector<std::string> { "select 1.0" });
    EXPECT_TRUE(view->cellForItemAtIndexPath({ 1, 0 })->isSelected());
    driver.tapAt({ 5, 100 }); // between items: nothing
    EXPECT_EQ(grid->log.size(), 1u);
}

TEST(CollectionView, ScrollsVerticallyReusesCellsAndReloads)
{
    host::Driver driver;
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = { 100, 100 };
    auto grid = std::make_shared<Grid>();
    grid->counts = { 300 };
    auto view = std::make_shared<ui::CollectionView>(ui::Rect(0, 0, 375, 667), layout);
    view->registerClass<TitledCell>("Item");
    view->registerSupplementaryClass([] { return std::make_shared<ui::CollectionReusableView>(); },
        ui::CollectionElementKind::SectionHeader, "Header");
    view->setDataSource(grid);
    view->setDelegate(grid);
    driver.showInWindow(view);

    std::set<ui::CollectionViewCell*> seen;
    auto note = [&] {
        for (auto& cell : view->visibleCells())
            seen.insert(cell.get());
    };
    note();
    view->scrollToItemAtIndexPath({ 0, 200 }, ui::CollectionViewScrollPosition::Top, false);
    driver.pumpUntilIdle();
    note();
    // Item 200 is on line 66 (three a line): 30 + 10 + 66 * 110.
    EXPECT_EQ(view->contentOffset().y, 30 + 10 + 66 * 110);
    EXPECT_TRUE(driver.find("Item 0.200"));
    EXPECT_FALSE(driver.find("Item 0.0"));
    for (int i = 0; i < 40; ++i) {
        driver.scrollAt({ 200, 300 }, 0, 97);
        note();
    }
    // Only a few screens' worth of cells were ever made.
    EXPECT_LE(seen.size(), 30u);

    grid->counts = { 2 };
    view->reloadData();
    driver.pumpUntilIdle();
    EXPECT_EQ(view->numberOfItemsInSection(0), 2);
    EXPECT_EQ(view->contentOffset().y, 0);
    EXPECT_EQ(view->visibleCells().size(), 2u);
}

} // namespace
