#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The About screen: the app's icon, name and version, and a row that opens the product's web
// page. Main thread; made with std::make_shared.
class AboutViewCtrl : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The product's web page.
    static constexpr const char* kProductPage = "https://tallibo.app";

    AboutViewCtrl();

    void viewDidLoad() override;
    void showProductPage();
    void backButtonTapped();
    void updateView() { }

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
};
