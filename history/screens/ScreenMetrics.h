#pragma once

// The three numbers the account pager's layout is worked out from: the app's content width
// (AppCentral), the main screen's height and the key window's bottom safe-area inset (the
// screen's own when no window is key). Main thread.
struct ScreenMetrics {
    float width = 0;
    float height = 0;
    float bottomInset = 0;

    static ScreenMetrics current();
};
