#include "history/screens/ScreenMetrics.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "interface/AppCentral.h"

ScreenMetrics ScreenMetrics::current()
{
    auto& screen = ui::Screen::main();
    ScreenMetrics metrics;
    metrics.width = AppCentral::instance().appScreenWidth();
    metrics.height = float(screen.bounds().size.height);
    auto* window = screen.keyWindow();
    metrics.bottomInset = float(window ? window->safeAreaInsets().bottom : screen.safeAreaInsets().bottom);
    return metrics;
}
