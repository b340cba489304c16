#pragma once

#include <string>

namespace ui {
class ViewController;
}

namespace history::detail {

// Pushes the Accounts screen (made by the shell, see ScreenDestinations) onto the navigation
// controller of `screen`. Without a navigation controller it pushes nothing and logs that, naming
// `screenName`. Main thread.
void pushAccountSummary(ui::ViewController& screen, const std::string& screenName);

} // namespace history::detail
