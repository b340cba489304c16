#include "interface/MessageAlert.h"

#include "platform/base/Localization.h"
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
