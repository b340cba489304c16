#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

class AppFrame;

// The history screen: the default account's transactions by period, with totals, search and filters.
// For now the screen shows its title over an empty view in the theme's colours.
// Main thread; made with std::make_shared.
class HistoryViewController : public ui::ViewController {
public:
    HistoryViewController();

    void setRootViewCtrl_(std::shared_ptr<AppFrame> root) { rootViewCtrl_ = std::move(root); }

    void viewDidLoad() override;

    std::shared_ptr<AppFrame> rootViewCtrl_;
};
