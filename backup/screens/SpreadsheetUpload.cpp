#include "backup/screens/SpreadsheetUpload.h"

#include "platform/base/DateFormatter.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/services/DriveClient.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"

#include "backup/screens/detail/ScreenParts.h"

std::string SpreadsheetUpload::fileName()
{
    return base::L("Tallibo %@", { fileDate() });
}

std::string SpreadsheetUpload::fileDate()
{
    return base::DateFormatter("dd-MMM-yyyy").stringFromDate(base::Date::now());
}

void SpreadsheetUpload::upload(
    services::DriveClient& drive, const std::string& csvData, std::function<void(const base::Status&)> finished)
{
    // No parent folder: the file goes to the top of the user's drive.
    drive.uploadFile(fileName(), "text/csv", "", csvData,
        [finished = std::move(finished)](services::DriveResult<services::DriveFile> result) {
            if (!result.status)
                base::log("An error occurred: the spreadsheet could not be uploaded");
            else
                base::trace("File " + result.value.name);
            finished(result.status);
        });
}

void SpreadsheetUpload::flashMessage(
    const std::shared_ptr<ui::Label>& label, const std::shared_ptr<ui::View>& card, const std::string& message)
{
    label->setText(message);
    std::weak_ptr<ui::View> weakCard = card;
    std::weak_ptr<ui::Label> weakLabel = label;
    ui::Animator::animateWithDurationUsingSpring(0.5, 0, 1.0, 1.0, ui::AnimationOptions::CurveLinear, [weakCard] {
        if (auto shown = weakCard.lock())
            shown->setAlpha(1);
    });
    base::Dispatch::after(1.5, [weakCard, weakLabel, message] {
        auto shown = weakCard.lock();
        auto text = weakLabel.lock();
        if (!shown || !text || text->text() != message)
            return;
        ui::Animator::animateWithDuration(
            0.5, 0, ui::AnimationOptions::CurveLinear, [shown] { shown->setAlpha(0); },
            [text, message](bool) {
                if (text->text() == message)
                    text->setText("");
            });
    });
}
