#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host/Driver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "interface/AppThemeConfig.h"

namespace entrytest {

// A window with an empty screen in it, over which a test lays a popup as the forms do.
struct PopupHost {
    explicit PopupHost(std::string_view device = {})
        : driver(device)
    {
        auto screen = std::make_shared<ui::View>();
        screen->setBackgroundColor(AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_);
        window = driver.showInWindow(screen);
    }
    // The window leaves the screen with the host, so that later pictures show only their own.
    ~PopupHost() { window->setHidden(true); }
    PopupHost(const PopupHost&) = delete;
    PopupHost& operator=(const PopupHost&) = delete;

    ui::Rect bounds() const { return window->bounds(); }

    // Adds the popup to the window and lets it open.
    void show(const std::shared_ptr<ui::View>& popup)
    {
        window->presentOverlay(popup);
        driver.pumpUntilIdle();
    }

    // Whether `popup` is still in the window.
    static bool isShown(const std::shared_ptr<ui::View>& popup) { return popup->window() != nullptr; }

    host::Driver driver;
    std::shared_ptr<ui::Window> window;
};

inline std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& part : parts)
        out += (out.empty() ? "" : ";") + part;
    return out;
}

} // namespace entrytest
