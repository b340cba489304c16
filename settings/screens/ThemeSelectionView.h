#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include "interface/ThemeConstants.h"
#include "settings/screens/ThemeSelectionViewDelegate.h"

namespace ui {
class Button;
class Label;
}

// The theme popup: a card over the whole window listing the dark and the light themes, each row
// painted in its own theme's colours with a tick on the saved one. Choosing a row makes that
// theme current at once (saved, appearance re-applied, popup and delegate re-coloured, the change
// announced); the popup stays until Done. Main thread; made with std::make_shared, then
// setThemeSelectionDelegate_() and added to a window.
class ThemeSelectionView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // A modal key scope while it shows: Enter is doneButtonTapped, Escape is doneButtonTapped.
    bool performDefaultAction() override
    {
        doneButtonTapped();
        return true;
    }
    bool performCancelAction() override
    {
        doneButtonTapped();
        return true;
    }
    explicit ThemeSelectionView(const ui::Rect& frame);

    void setThemeSelectionDelegate_(std::weak_ptr<ThemeSelectionViewDelegate> delegate)
    {
        themeSelectionDelegate_ = std::move(delegate);
    }
    // Connects the list to the popup; call once the popup is owned by a shared pointer.
    void attach();

    void setColors();
    void doneButtonTapped();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::IndexPath> indexPathForChosenRow(ui::TableView& tableView) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    ui::TableView& tableView() const { return *tableView_; }

    const std::array<std::vector<ColorData>, 2>& colorsArray() const { return colorsArray_; }

private:
    std::array<std::vector<ColorData>, 2> colorsArray_;

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navLabel_;
    std::shared_ptr<ui::Button> doneButton_;
    std::shared_ptr<ui::TableView> tableView_;
    std::weak_ptr<ThemeSelectionViewDelegate> themeSelectionDelegate_;
};
