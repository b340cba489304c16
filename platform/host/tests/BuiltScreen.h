#pragma once

#include <functional>
#include <utility>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace hosttest {

// A screen of one white view that `build` fills when it loads: the host tests' stand-in for a
// screen of the app.
class BuiltScreen : public ui::ViewController {
public:
    explicit BuiltScreen(std::function<void(ui::View&)> build)
        : build_(std::move(build))
    {
    }
    void viewDidLoad() override
    {
        view()->setBackgroundColor(ui::Color::white());
        build_(*view());
    }

private:
    std::function<void(ui::View&)> build_;
};

} // namespace hosttest
