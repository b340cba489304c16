#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Status.h"

namespace services {
class DriveClient;
}
namespace ui {
class Label;
class View;
} // namespace ui

// What the two Drive upload screens (the popup and the older pushed screen) share: the file's
// name, the upload itself and the short message card that says how it went. Main thread.
class SpreadsheetUpload {
public:
    // "Tallibo dd-MMM-yyyy" for today.
    static std::string fileName();
    // Today as the file name writes it: "dd-MMM-yyyy".
    static std::string fileDate();
    // Uploads `csvData` as a text/csv file of that name to the top of the drive; `finished` is
    // told ok when it went up, else why not. The log says only what failed, never the service's
    // answer, which may quote the account.
    static void upload(
        services::DriveClient& drive, const std::string& csvData, std::function<void(const base::Status&)> finished);
    // Puts `message` into `label` and springs `card` in; a second and a half later the card fades
    // out and the text goes, unless another message came meanwhile.
    static void flashMessage(
        const std::shared_ptr<ui::Label>& label, const std::shared_ptr<ui::View>& card, const std::string& message);
};
