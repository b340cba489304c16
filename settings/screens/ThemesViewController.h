#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

#include "settings/screens/ThemeSelectionViewDelegate.h"
#include "settings/screens/ThemeTopCategoryView.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
}

class AppFrame;
class ThemeHistoryView;
class ThemeTransactionView;
class VXBackButton;

// The App Themes screen: a strip naming the current theme and, below it, three previews of the
// app in that theme (top categories, a transaction, history); a tap on the strip opens the theme
// popup (ThemeSelectionView) over the whole window. After a choice the screen and its previews
// re-colour themselves.
// Main thread; made with std::make_shared.
class ThemesViewController : public ui::ViewController, public ThemeSelectionViewDelegate {
public:
    ThemesViewController();

    void setRootViewCtrl_(const std::shared_ptr<AppFrame>& root) { rootViewCtrl_ = root; }

    void viewDidLoad() override;
    void themeSelectionTapped();
    void didThemeSelection() override;
    void setColors();
    void backButtonTapped();
    // The fixed samples of the top-categories preview.
    static std::vector<ThemeCategorySample> expenseCategoryList();

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

private:
    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> themeSelectionView_;
    std::shared_ptr<ui::Label> selectionTitleLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> iconImageView_;
    std::shared_ptr<ui::ImageView> rightArrowImageView_;
    std::shared_ptr<ui::Button> themesButton_;
    std::shared_ptr<VXBackButton> backButton_;
    std::shared_ptr<ui::ScrollView> previews_;
    std::shared_ptr<ThemeTopCategoryView> topExpCatView_;
    std::shared_ptr<ThemeTransactionView> transactionView_;
    std::shared_ptr<ThemeHistoryView> historyView_;
};
