#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"

#include "entry/screens/category/NewCategoryViewDelegate.h"
#include "interface/popups/PopupFrameView.h"
#include "store/FrequentCategory.h"

namespace ui {
class Button;
class ImageView;
class PageControl;
}

// Nothing in the app opens the popups built on this class; they are built and tested for a host
// that wants them.
// The shared body of the frequent-category popups (FrequentExpenseCategoryView and
// FrequentIncomeCategoryView): the user's most used categories of one kind as up to 8 icon slots
// on two pages of a paged strip (4 a page), an "Add Category" tile and an "All Categories" button,
// with Done in the bottom bar from the start.
//
// A tap on a filled slot moves a ring over it (0.3 s spring) and, when the ring arrives, reports
// the category; the popup stays open. Empty slots ignore taps. "Add Category" opens the
// new-category popup over this one; the stored category becomes the selection and the slots are
// read again (nobody is told). "All Categories" reports and closes; Done closes. Main thread.
class FrequentCategoryView : public PopupFrameView, public ui::ScrollViewDelegate, public NewCategoryViewDelegate {
public:
    static constexpr int kSlotCount = 8;
    static constexpr int kSlotsPerPage = 4;
    static constexpr double kSelectedViewWH = 80;

    // Reads the counters off the main thread, then fills the slots on the main queue.
    void loadData();
    void setCategoryDetails();
    // The slot button with this tag (1 to 8) was tapped.
    void iconButtonTapped(int tag);
    void doneButtonTapped();
    void showAllCategoryButtonTapped();
    void addCategoryButtonTapped();
    void changePage(int page);
    void setColors();

    bool isLoading() const { return loadsInFlight_ > 0; }
    const std::string& selectedCategory() const { return selectedCategory_; }
    std::int64_t selectedIconIdx() const { return selectedIconIdx_; }
    const std::vector<FrequentCategory>& frequentList() const { return fcList_; }
    // The names the slots show, in slot order (empty for an empty slot).
    std::vector<std::string> slotNames() const;
    bool isRingShown() const;
    ui::Rect ringFrame() const;
    ui::Rect slotFrameInContent(int slot) const;
    ui::ScrollView& scrollView() const { return *scrollView_; }
    ui::PageControl& pageControl() const { return *pageCtrl_; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void didEnterCategory(const std::string& name, std::int64_t iconIdx) override;

protected:
    FrequentCategoryView(const ui::Rect& frame, const std::string& selectedCategory, bool isExpense, bool listsExpense);
    // Wires what needs the shared pointer; subclasses call it from their create().
    void setupView();

    virtual void tellSelection(const std::string& name, std::int64_t iconIdx) = 0;
    virtual void tellAllCategories() = 0;

    void doneTapped() override { doneButtonTapped(); }
    void cancelTapped() override { doneButtonTapped(); }
    double contentHeight(double width) const override;
    void layoutContent(const ui::Rect& content) override;

private:
    ui::Rect ringRectForSlot(int slot) const;

    std::shared_ptr<ui::Label> selectionTitleLabel_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::PageControl> pageCtrl_;
    std::shared_ptr<ui::View> selectedIconView_; // the ring
    std::vector<std::shared_ptr<ui::View>> iconViews_;
    std::vector<std::shared_ptr<ui::ImageView>> iconImages_;
    std::vector<std::shared_ptr<ui::Label>> iconLabels_;
    std::vector<std::shared_ptr<ui::Button>> iconButtons_;
    std::shared_ptr<ui::Button> cellView_; // "Add Category"
    std::shared_ptr<ui::Button> allCategoriesButton_;

    const bool isExpense_; // the kind a new category gets
    const bool listsExpense_; // the kind of the counters listed
    std::string selectedCategory_;
    std::int64_t selectedIconIdx_ = 0;
    std::vector<FrequentCategory> fcList_;
    int ringSlot_ = -1;
    int loadsInFlight_ = 0;
};
