#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Status.h"

namespace ui {
class NavigationController;
}
class VXMailViewControllerDelegate;

// The e-mail of a CSV export, as the e-mail popup and the pushed e-mail screen send it: today's
// subject, the export attached under its file name, in a navigation tinted with the theme's
// accent. Main thread.
class ExportMail {
public:
    // What to tell the user when an export ending in `status` cannot be mailed: the export failed.
    // None when it can be mailed (sent, handed to the mail program, or kept in the outbox).
    static std::optional<std::string> problem(const base::Status& status);
    // The composer for `csvData`, telling `delegate` how the message ended.
    static std::shared_ptr<ui::NavigationController> compose(
        std::string csvData, std::weak_ptr<VXMailViewControllerDelegate> delegate);
};
