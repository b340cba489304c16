#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The pushed list screens of the navigation-based export: a themed table of choices, the chosen
// row in the accent colour with a tick, and a "Back" button. A tap changes the choice; the screen
// reports it to its delegate when it goes (subclasses do that in viewWillDisappear). Main thread;
// made with std::make_shared and pushed.
class ExportListScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    void viewDidLoad() override;
    void backButtonTapped();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // What the list shows, for tests: every row's text and the ticked row (-1 for none).
    std::vector<std::string> rowTexts() const;
    int tickedRow() const;

protected:
    ExportListScreen(std::string title, ui::TableViewStyle style);

    virtual int rowCount() const = 0;
    virtual std::string rowText(int row) const = 0;
    virtual bool isRowTicked(int row) const = 0;
    virtual void didTapRow(int row) = 0;

    void reloadData();

    std::shared_ptr<ui::TableView> tableView_;

private:
    const ui::TableViewStyle style_;
};
