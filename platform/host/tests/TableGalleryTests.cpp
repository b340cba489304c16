// Renders the list controls in their states to PNG files under the build folder's snapshots, to be
// looked at; the checks only make sure each picture was drawn.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/Driver.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Label.h"
#include "platform/ui/SectionIndexBar.h"
#include "platform/ui/TableView.h"

namespace {

using ui::IndexPath;

class Gallery : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override { return section == 2 ? 12 : 3; }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override
    {
        const char* titles[] = { "Default style", "Value 1 style", "Subtitle style" };
        return titles[section];
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const IndexPath& indexPath) override
    {
        auto style = indexPath.section == 0 ? ui::TableViewCellStyle::Default
            : indexPath.section == 1        ? ui::TableViewCellStyle::Value1
                                            : ui::TableViewCellStyle::Subtitle;
        std::string identifier = "S" + std::to_string(indexPath.section);
        auto cell = table.dequeueReusableCellWithIdentifier(identifier);
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>(style, identifier);
        cell->textLabel().setText("Row " + indexPath.description());
        cell->detailTextLabel().setText(indexPath.section == 1 ? "$12.50" : "15 Jan 2026");
        cell->setAccessoryType(indexPath.row == 0 ? ui::TableViewCellAccessoryType::DisclosureIndicator
                : indexPath.row == 1              ? ui::TableViewCellAccessoryType::Checkmark
                                                  : ui::TableViewCellAccessoryType::None);
        return cell;
    }
    bool canMoveRowAtIndexPath(ui::TableView&, const IndexPath&) override { return true; }
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override { return { "D", "V", "S" }; }
};

void expectDrawn(host::Driver& driver, const std::string& name)
{
    std::filesystem::path written;
    ASSERT_TRUE(driver.snapshot(name, &written));
    EXPECT_GT(std::filesystem::file_size(written), 1000u) << name;
}

TEST(TableGallery, TablesInTheirStylesAndStates)
{
    for (auto style : { ui::TableViewStyle::Plain, ui::TableViewStyle::Grouped, ui::TableViewStyle::InsetGrouped }) {
        host::Driver driver("", 2);
        auto gallery = std::make_shared<Gallery>();
        auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 375, 667), style);
        table->setDataSource(gallery);
        table->setDelegate(gallery);
        driver.showInWindow(table);
        std::string name = style == ui::TableViewStyle::Plain ? "plain"
            : style == ui::TableViewStyle::Grouped            ? "grouped"
                                                              : "inset";
        table->selectRowAtIndexPath({ 0, 1 }, false, ui::TableViewScrollPosition::None);
        table->flashScrollIndicators();
        expectDrawn(driver, "table-" + name + ".png");
        if (style != ui::TableViewStyle::InsetGrouped)
            continue;
        ASSERT_TRUE(driver.swipe("Row 1.1, $12.50", ui::SwipeDirection::Left));
        expectDrawn(driver, "table-inset-swiped.png");
        table->hideDeleteButton();
        table->setEditing(true);
        driver.advance(1);
        expectDrawn(driver, "table-inset-editing.png");
    }
}

TEST(TableGallery, SectionIndexBarAndCollectionGrid)
{
    host::Driver driver("", 2);
    struct Letters : ui::SectionIndexBarDataSource, ui::CollectionViewDataSource {
        std::vector<std::string> sectionIndexTitles(ui::SectionIndexBar&) override
        {
            std::vector<std::string> letters;
            for (char c = 'A'; c <= 'Z'; ++c)
                letters.push_back(std::string(1, c));
            return letters;
        }
        void sectionIndexBarDidSelectTitle(ui::SectionIndexBar&, const std::string&, int) override { }
        int numberOfItemsInSection(ui::CollectionView&, int) override { return 14; }
        std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
            ui::CollectionView& view, const IndexPath& indexPath) override
        {
            auto cell = view.dequeueReusableCellWithReuseIdentifier("Tile", indexPath);
            cell->setBackgroundColor(ui::Color::fromHSB(indexPath.item() / 14.0, 0.5, 0.9));
            cell->layer().setCornerRadius(10);
            return cell;
        }
    };
    auto letters = std::make_shared<Letters>();
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
    root->setBackgroundColor(ui::Color::white());
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = { 70, 70 };
    layout.sectionInset = { 20, 20, 20, 20 };
    layout.minimumLineSpacing = 15;
    auto grid = std::make_shared<ui::CollectionView>(ui::Rect(0, 0, 345, 667), layout);
    grid->registerClass<ui::CollectionViewCell>("Tile");
    grid->setDataSource(letters);
    root->addSubview(grid);
    auto bar = std::make_shared<ui::SectionIndexBar>(root->bounds());
    bar->setTitleColor(ui::Color::systemOrange());
    bar->setTouchedTitleColor(ui::Color::black());
    bar->setDataSource(letters);
    root->addSubview(bar);
    driver.showInWindow(root);
    grid->selectItemAtIndexPath({ 0, 2 }, false, ui::CollectionViewScrollPosition::None);
    ui::Rect m = bar->convertRect(bar->titleRect(12), nullptr);
    ui::EventDispatcher::touch(ui::TouchPhase::Began, m.center());
    driver.pumpUntilIdle();
    EXPECT_EQ(bar->touchedIndex(), 12);
    expectDrawn(driver, "index-bar-and-grid.png");
    ui::EventDispatcher::touch(ui::TouchPhase::Ended, m.center());
}

} // namespace
