#pragma once

#include <memory>
#include <string>

namespace ui {
class ViewController;
}
class AppFrame;

namespace history::detail {

// Pushes the Accounts screen, handed `root`, onto the navigation controller of `screen`. Without
// a navigation controller it pushes nothing and logs that, naming `screenName`. Main thread.
void pushAccountSummary(ui::ViewController& screen, const std::weak_ptr<AppFrame>& root, const std::string& screenName);

} // namespace history::detail
