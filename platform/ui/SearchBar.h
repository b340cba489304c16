#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class Button;
class SearchBar;
class SearchController;
class SegmentedControl;
class TextField;

// Told about a search bar's editing and buttons. Every operation is optional. Held weakly.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar& bar)
    {
        (void)bar;
        return true;
    }
    virtual void searchBarTextDidBeginEditing(SearchBar& bar) { (void)bar; }
    virtual bool searchBarShouldEndEditing(SearchBar& bar)
    {
        (void)bar;
        return true;
    }
    virtual void searchBarTextDidEndEditing(SearchBar& bar) { (void)bar; }
    // After every change of the text by the user (typing, deleting, the clear button).
    virtual void searchBarTextDidChange(SearchBar& bar, const std::string& text) { (void)bar, (void)text; }
    virtual void searchBarSearchButtonClicked(SearchBar& bar) { (void)bar; } // Return
    virtual void searchBarCancelButtonClicked(SearchBar& bar) { (void)bar; }
    virtual void searchBarSelectedScopeButtonIndexDidChange(SearchBar& bar, int index) { (void)bar, (void)index; }
    // Tab took the keys from the bar's field, Cancel and scope bar to a stop outside the bar.
    virtual void searchBarKeysDidLeave(SearchBar& bar) { (void)bar; }
};

// A search field with a magnifier and a clear button, an optional Cancel button on its right and
// an optional scope bar below. 56 points high, 44 more with the scope bar. Editing goes through
// the inner text field (searchTextField(): make it first responder to start a search).
// The field's fill, text and placeholder colours follow Appearance::searchBar() where it sets them.
// Main thread only.
class SearchBar : public View {
public:
    static constexpr double kBarHeight = 56;
    static constexpr double kScopeBarHeight = 44;

    explicit SearchBar(const Rect& frame = {});

    const std::string& text() const;
    void setText(std::string text);
    const std::string& placeholder() const;
    void setPlaceholder(std::string placeholder);
    bool showsCancelButton() const { return showsCancelButton_; }
    void setShowsCancelButton(bool shows, bool animated = false);
    const std::vector<std::string>& scopeButtonTitles() const { return scopeTitles_; }
    void setScopeButtonTitles(std::vector<std::string> titles);
    int selectedScopeButtonIndex() const;
    void setSelectedScopeButtonIndex(int index);
    bool showsScopeBar() const { return showsScopeBar_; }
    void setShowsScopeBar(bool shows);
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);

    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }

    TextField& searchTextField() const { return *field_; }
    Button& cancelButton() const { return *cancelButton_; }
    SegmentedControl& scopeBar() const { return *scopeBar_; }
    Rect fieldRect() const; // the rounded field, magnifier included

    // The list the bar searches: the one that holds it, else the nearest one beside it.
    View* resultsList() const;
    // Enter in the field: picks the list's only result as a tap would. False when it shows more.
    bool chooseOnlyResult();
    // Down in the field: the first result takes the keys and shows the ring. False where the bar
    // finds no results list or it shows none.
    bool ringFirstResult();
    // Escape: as Cancel where the bar shows it; else the typed text goes (as deleting it would)
    // and the field lets go of the keyboard. False while the field is not being edited.
    bool performCancelAction() override;

    // Tab left the field, Cancel and the scope bar: the delegate hears it.
    void keysDidLeaveParts() override;

    Size sizeThatFits(Size size) const override;
    void draw(gfx::Context& context, const Rect& dirty) override;

protected:
    void layoutSubviews() override;

private:
    class FieldDelegate;
    class Field;
    friend class SearchController;

    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancelButton_;
    std::shared_ptr<SegmentedControl> scopeBar_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    std::weak_ptr<SearchBarDelegate> delegate_;
    std::vector<std::string> scopeTitles_;
    bool showsCancelButton_ = false;
    bool showsScopeBar_ = false;
    std::optional<Color> barTintColor_;
    std::weak_ptr<SearchController> controller_;
};

// The search form of a list screen: owns a search bar (which the screen puts in its table's
// header) and tells the results updater when the search text or scope changes. It is active from
// the moment the bar begins editing until Cancel (or setActive(false)). Main thread only.
class SearchResultsUpdating {
public:
    virtual ~SearchResultsUpdating() = default;
    virtual void updateSearchResultsForSearchController(SearchController& controller) = 0;
};

class SearchController : public std::enable_shared_from_this<SearchController> {
public:
    SearchController();
    // Wires the bar; call once after making the controller with std::make_shared.
    static std::shared_ptr<SearchController> make();

    SearchBar& searchBar() const { return *searchBar_; }
    std::shared_ptr<SearchBar> sharedSearchBar() const { return searchBar_; }
    bool isActive() const { return active_; }
    void setActive(bool active);
    // The list behind stays undimmed when false; kept for the screens that set it.
    bool obscuresBackgroundDuringPresentation() const { return obscuresBackground_; }
    void setObscuresBackgroundDuringPresentation(bool obscures) { obscuresBackground_ = obscures; }
    void setSearchResultsUpdater(std::weak_ptr<SearchResultsUpdating> updater) { updater_ = std::move(updater); }

    // For the bar's hooks.
    void barDidBeginEditing();
    void barDidChange();
    void barDidCancel();

private:
    std::shared_ptr<SearchBar> searchBar_;
    std::weak_ptr<SearchResultsUpdating> updater_;
    bool active_ = false;
    bool obscuresBackground_ = true;
};

} // namespace ui
