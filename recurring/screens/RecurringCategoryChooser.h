#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// How the recurring editor reaches the category lists, which the entry screens build: the shell
// installs a maker that returns the income ("Income") or expense ("Expense") category list with
// the current name ticked, and the list calls `chosen` with the ticked name when it goes back
// (the editor then pops it). Without a maker the Category row says the list is not available.
// Main thread.
class RecurringCategoryChooser {
public:
    using Chosen = std::function<void(const std::string& category)>;
    using Maker = std::function<std::shared_ptr<ui::ViewController>(
        const std::string& transactionType, const std::string& current, Chosen chosen)>;

    static void setMaker(Maker maker);
    // The list, or nothing when no maker is installed.
    static std::shared_ptr<ui::ViewController> make(
        const std::string& transactionType, const std::string& current, Chosen chosen);
};
