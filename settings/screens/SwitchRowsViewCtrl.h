#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// A settings screen made of sections of rows, each row either a switch bound to a stored
// preference or an arrow that opens something. The screens General Settings, Account Options and
// Alerts are built on it: they give the rows; this class draws them in the shared settings look,
// sets every switch from its reader each time its row is built and calls the row's writer when
// the user flips it. Main thread; subclasses are made with std::make_shared.
class SwitchRowsViewCtrl : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    struct Row {
        std::string title; // localised
        std::string icon;
        std::function<bool()> isOn; // a switch row when set
        std::function<void(bool)> changed; // the switch's action, with its new state
        std::function<void()> tapped; // an arrow row's action
    };
    struct Section {
        std::string header; // localised; empty for none
        std::string footer; // localised; empty for none
        std::vector<Row> rows;
    };

    explicit SwitchRowsViewCtrl(std::string title);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void updateView();
    void backButtonTapped();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<std::string> titleForFooterInSection(ui::TableView& tableView, int section) override;
    // A footer text is as high as it wraps to at the table's width.
    std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
    void willDisplayHeaderView(ui::TableView& tableView, ui::View& view, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    ui::TableView* tableView() const { return tableView_.get(); }

protected:
    // The sections, asked once when the view loads.
    virtual std::vector<Section> makeSections() = 0;
    virtual double rowHeight() const { return 50; }

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<Section> sections_;
};
