#include "interface/Constants.h"

#include <algorithm>

#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "interface/AppCentral.h"

ui::Window* Constants::keyWindow()
{
    for (const auto& window : ui::Screen::main().windows()) {
        if (window->isKeyWindow())
            return window.get();
    }
    return nullptr;
}

ui::ViewController* Constants::currentTopViewController()
{
    return AppCentral::instance().currentTopViewController();
}

double Constants::statusBarHeight()
{
    return keyWindow() ? ui::Screen::main().safeAreaInsets().top : 0;
}

double Constants::bottomPadding()
{
    auto* window = keyWindow();
    return window ? window->safeAreaInsets().bottom : 0;
}

double Constants::bottomCoveredIn(ui::ViewController& screen)
{
    auto& view = *screen.view();
    return std::max(0.0, view.safeAreaInsets().bottom - view.insetsCoveredByBars().bottom);
}

std::vector<std::shared_ptr<ui::View>> Constants::sortByObjectTag(std::vector<std::shared_ptr<ui::View>> views)
{
    std::stable_sort(views.begin(), views.end(), [](const auto& a, const auto& b) { return a->tag() < b->tag(); });
    return views;
}
