#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

#include "backup/screens/ExportCard.h"

namespace ui {
class Button;
class ChoiceList;
class Label;
}

// The card the export choosers share: a dimmed cover over the opener, a card with a title bar
// holding Cancel and Done, and one row per choice, 50 points high. The chosen row shows its text
// in the accent colour with a tick; the others in the text colour. The card springs open from
// 40 % of its size and closes the same way, after which the chooser removes itself.
// Rows are tapped by their text or by the identifier "<name>.row<index>". By the keys the rows are
// one list (ui::ChoiceList) that opens on the ticked row; Enter takes the row the ring is on, as a
// tap does. Main thread; made with
// std::make_shared by the subclasses' create().
class ExportChooserView : public ui::View {
public:
    // A modal key scope while it shows: Enter is doneButtonTapped, Escape is cancelButtonTapped.
    bool performDefaultAction() override
    {
        doneButtonTapped();
        return true;
    }
    bool performCancelAction() override
    {
        cancelButtonTapped();
        return true;
    }
    static constexpr double kRowHeight = ExportCard::kRowHeight;
    static constexpr double kSpringSeconds = ExportCard::kSpringSeconds;
    // A tapped row closes its chooser this long after the delegate was told.
    static constexpr double kCloseDelay = 0.5;

    void setColors();
    void openInAnimation();
    // Closes once; later calls do nothing.
    void closeInAnimation();
    bool isClosing() const { return closing_; }

    virtual void doneButtonTapped() = 0;
    virtual void cancelButtonTapped();

    // The texts of the rows as shown, and the index of the ticked row (-1: none).
    std::vector<std::string> rowTexts() const;
    int tickedRow() const;

    const ui::Rect& rectFrame() const { return rectFrame_; }

protected:
    ExportChooserView(const ui::Rect& frame, const ui::Rect& rectFrame, std::string name, std::string title);

    virtual int rowCount() const = 0;
    // The row's text as shown (already localised).
    virtual std::string rowText(int row) const = 0;
    virtual bool isRowChosen(int row) const = 0;
    virtual void didTapRow(int row) = 0;

    // The height below the title bar and the frames of any content besides the rows; by default
    // the rows alone.
    virtual double contentHeight() const { return kRowHeight * rowCount(); }
    virtual void layoutContent(double /*width*/) { }

    // Rebuilds the rows from the subclass's answers.
    void reloadData();
    // Closes after kCloseDelay.
    void closeSoon();

    void layoutSubviews() override;

    ui::Rect rectFrame_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> popupView_;
    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navLbl_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Button> doneBtn_;
    std::shared_ptr<ui::View> tableView_; // the rows, a ui::ChoiceList

private:
    // The card's parts, as its fields hold them.
    ExportCard card() const { return { bgView_, popupView_, navView_, navLbl_, cancelBtn_ }; }

    const std::string name_;
    std::shared_ptr<ui::ChoiceList> choices_; // tableView_
    std::vector<std::shared_ptr<ui::Button>> rows_;
    bool closing_ = false;
};
