#pragma once

#include <memory>

#include "platform/data/Object.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The details of one income or expense: amount (in its own account's currency), category,
// date, repetition and its end when the row belongs to a repeating template, and the comments.
// Read only; the row is read when the cells are drawn. Main thread; made with std::make_shared.
class ReportDescriptionView : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    void setDescriptionItem_(std::shared_ptr<data::Object> item) { descriptionItem_ = std::move(item); }

    void viewDidLoad() override;
    void backButtonTapped();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::IndexPath> willSelectRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<data::Object>& descriptionItem() const { return descriptionItem_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    std::shared_ptr<data::Object> descriptionItem_;
    std::shared_ptr<ui::TableView> tableView_;

    bool hasTemplate() const;
};
