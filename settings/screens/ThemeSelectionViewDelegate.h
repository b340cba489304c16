#pragma once

// Told by the theme popup after the user chose a theme.
class ThemeSelectionViewDelegate {
public:
    virtual ~ThemeSelectionViewDelegate() = default;
    virtual void didThemeSelection() = 0;
};
