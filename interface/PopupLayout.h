#pragma once

// Measures the app's popup cards share, so that every popup's title bar has the same height
// whichever screen opens it. Plain constants; any thread.
struct PopupLayout {
    // The bar across the top of a popup card: its title, and its Cancel, Done or Close buttons.
    static constexpr double kTitleBarHeight = 50;
};
