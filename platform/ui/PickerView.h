#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace ui {

class PickerView;

// How many wheels and rows a picker has. Held weakly.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView& picker) = 0;
    virtual int pickerViewNumberOfRowsInComponent(PickerView& picker, int component) = 0;
};

// What the rows show and what happens when one is chosen. A row is a title, or a view when
// pickerViewViewForRow gives one (`reusing` is the view shown for that row before, if any).
// Held weakly; every operation is optional.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> pickerViewTitleForRow(PickerView& picker, int row, int component)
    {
        (void)picker, (void)row, (void)component;
        return std::nullopt;
    }
    virtual std::shared_ptr<View> pickerViewViewForRow(
        PickerView& picker, int row, int component, std::shared_ptr<View> reusing)
    {
        (void)picker, (void)row, (void)component, (void)reusing;
        return nullptr;
    }
    virtual double pickerViewRowHeightForComponent(PickerView& picker, int component)
    {
        (void)picker, (void)component;
        return 32;
    }
    // 0 shares the width equally.
    virtual double pickerViewWidthForComponent(PickerView& picker, int component)
    {
        (void)picker, (void)component;
        return 0;
    }
    virtual void pickerViewDidSelectRow(PickerView& picker, int row, int component)
    {
        (void)picker, (void)row, (void)component;
    }
};

// One or more wheels of rows side by side; the row in the middle band of each wheel is selected.
// Dragging a wheel turns it and, on release, it settles on the nearest row; a tap on a row above
// or below the band, or the mouse wheel over a wheel, turns to that row. A row chosen by the user
// is reported through pickerViewDidSelectRow; selectRow from code reports nothing.
// Main thread only.
class PickerView : public View {
public:
    static constexpr double kDefaultHeight = 216;

    explicit PickerView(const Rect& frame = {});

    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);

    int numberOfComponents() const { return int(wheels_.size()); }
    int numberOfRowsInComponent(int component) const;
    // Asks the data source and delegate again; selections are kept within the new row counts.
    void reloadAllComponents();
    void reloadComponent(int component);

    void selectRow(int row, int component, bool animated = false);
    // -1 when the component has no rows.
    int selectedRowInComponent(int component) const;
    double rowHeightForComponent(int component) const;
    // The title the delegate gives the row (empty for rows shown as views).
    std::string titleForRow(int row, int component) const;
    // The view the delegate gave a row that is on show, or nothing.
    std::shared_ptr<View> viewForRow(int row, int component) const;

    // Dark draws light text for dark backgrounds. Starts from Appearance::picker() and follows it
    // until code sets a style of its own.
    void setOverrideUserInterfaceStyle(UserInterfaceStyle style);
    UserInterfaceStyle overrideUserInterfaceStyle() const { return style_; }
    Color textColor() const;

    Rect componentRect(int component) const;
    // The band of the selected rows.
    Rect selectionBandRect() const;
    // Where a wheel shows its rows: around the band, as many whole rows as fit the picker's height on
    // either side of it. A row is never shown cut by the picker's edge.
    Rect drumRect(int component) const;
    // Where a row is drawn now, given how far its wheel is turned.
    Rect rowRect(int row, int component) const;

    Size sizeThatFits(Size size) const override { return { size.width, kDefaultHeight }; }
    std::string accessibilityLabel() const override;
    void draw(gfx::Context& context, const Rect& dirty) override;

    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;
    bool scrollWheel(double dx, double dy) override;

    // Keyboard: one stop; a picker of one wheel turns as the mouse wheel turns it, a row for Up
    // and Down and five for Page Up and Page Down, telling its delegate. (A picker of several
    // wheels is turned by the wheel under the pointer only.)
    bool acceptsFocus() const override { return true; }
    bool focusChainEntersSubviews() const override { return false; }
    bool takesStrayArrows() const override { return numberOfComponents() == 1; }
    bool handleOwnKey(const KeyEvent& event) override;
    // A wheel always shows its choice: the row it stands on. In a popup the keys start there.
    bool selectChosenEntry() override { return numberOfComponents() == 1; }

protected:
    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    struct Wheel {
        int rows = 0;
        int selected = 0;
        double position = 0; // the row in the band, fractional while turning
        double rowHeight = 32;
        double width = 0;
        std::vector<std::optional<std::string>> titles;
        std::vector<std::shared_ptr<View>> views; // by row, only for rows shown as views
    };
    void loadWheel(int component);
    void settle(int component, int row, bool notify);
    int componentAtX(double x) const;

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<Wheel> wheels_;
    UserInterfaceStyle style_ = UserInterfaceStyle::Light;
    std::optional<UserInterfaceStyle> takenStyle_; // the default the style follows
    unsigned settledGeneration_ = 0; // the Appearance::generation() last taken in a window; 0: none yet
    // The touch in progress: the wheel it turns, where it went down and the wheel's position then.
    int trackedComponent_ = -1;
    double touchStartY_ = 0;
    double positionAtStart_ = 0;
    bool touchMoved_ = false;
};

} // namespace ui
