#include "interface/MessageAlert.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/AlertController.h"

std::shared_ptr<ui::AlertController> MessageAlert::show(std::string title, std::string message, Closed closed)
{
    auto alert = make(std::move(title), std::move(message), std::move(closed));
    alert->show();
    return alert;
}

std::shared_ptr<ui::AlertController> MessageAlert::present(
    ui::ViewController& presenter, std::string title, std::string message, Closed closed)
{
    auto alert = make(std::move(title), std::move(message), std::move(closed));
    presenter.presentViewController(alert, true);
    return alert;
}

std::shared_ptr<ui::AlertController> MessageAlert::make(std::string title, std::string message, Closed closed)
{
    // Named in the log (its title and first line), so that a test of the real window knows which
    // message came up.
    const std::string firstLine = message.substr(0, message.find('\n'));
    base::trace("Message shown: " + (title.empty() ? firstLine : title + ": " + firstLine));
    auto alert = ui::AlertController::alertControllerWithTitle(
        std::move(title), std::move(message), ui::AlertControllerStyle::Alert);
    // The only button dismisses the message, so it takes the cancel style (drawn bold).
    alert->addAction(ui::AlertAction::actionWithTitle(
        base::L("Ok"), ui::AlertActionStyle::Cancel, [closed = std::move(closed)](ui::AlertAction&) {
            if (closed)
                closed();
        }));
    return alert;
}
