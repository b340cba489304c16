#pragma once

#include <memory>

#include "platform/ui/ViewController.h"
#include "settings/ThemeSelectionViewDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}

class AppFrame;
class VXBackButton;

// The App Themes screen: a strip naming the current theme; a tap on it opens the theme popup
// (ThemeSelectionView) over the whole window. After a choice the screen re-colours itself.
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

    std::weak_ptr<AppFrame> rootViewCtrl_; // the frame that made the screen; not owned

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> themeSelectionView_;
    std::shared_ptr<ui::Label> selectionTitleLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> iconImageView_;
    std::shared_ptr<ui::ImageView> rightArrowImageView_;
    std::shared_ptr<ui::Button> themesButton_;
    std::shared_ptr<VXBackButton> backButton_;
};
