#pragma once

#include <memory>
#include <string>

namespace ui {
class ViewController;
class Window;
} // namespace ui

// Shares the product's page with its short description through the configured web share page
// (services::UrlOpener::shareLink). Main thread.
class FacebookServices {
public:
    static constexpr const char* kShareTitle = "Tallibo Expense Tracker";
    static constexpr const char* kShareDescription
        = "Track your expenses quickly. Add a new income/expense in seconds. Powerful search features.";

    FacebookServices();

    void setRootViewCtrl_(std::weak_ptr<ui::ViewController> root) { rootViewCtrl_ = std::move(root); }
    void setSettingsViewCtrl_(std::weak_ptr<ui::ViewController> settings) { settingsViewCtrl_ = std::move(settings); }
    // Shares from the root controller; false when the share page could not be opened.
    bool shareFacebook();
    // The same share, from the settings screen.
    bool shareFacebookFromInfoView();

    const std::string& contUrl() const { return contUrl_; }

private:
    std::string contUrl_;
    std::string contDesc_;
    ui::Window* window = nullptr;
    std::weak_ptr<ui::ViewController> rootViewCtrl_;
    std::weak_ptr<ui::ViewController> settingsViewCtrl_;
};
