#include "interface/ConfirmAlert.h"

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/AlertController.h"

namespace {

ui::AlertAction::Handler runningAnswer(ConfirmAlert::Answer answer)
{
    return [answer = std::move(answer)](ui::AlertAction&) {
        if (answer)
            answer();
    };
}

} // namespace

std::shared_ptr<ui::AlertController> ConfirmAlert::show(Question question)
{
    auto alert = make(std::move(question));
    alert->show();
    return alert;
}

std::shared_ptr<ui::AlertController> ConfirmAlert::present(ui::ViewController& presenter, Question question)
{
    auto alert = make(std::move(question));
    presenter.presentViewController(alert, true);
    return alert;
}

ConfirmAlert::Question ConfirmAlert::deletingTransaction(
    std::string title, std::string plainQuestion, const std::optional<std::string>& otherAccount)
{
    Question question { .title = std::move(title) };
    if (!otherAccount) {
        question.message = std::move(plainQuestion);
        question.goAhead = base::L("Ok");
        return question;
    }
    // One side of a transfer never goes alone: the money would leave one account and arrive nowhere.
    question.message = base::L("This transaction is one side of a transfer with") + " " + *otherAccount + ". "
        + base::L("Do you want to delete both sides?");
    question.goAhead = base::L("Delete Both Sides");
    question.tone = Tone::Destructive;
    return question;
}

std::shared_ptr<ui::AlertController> ConfirmAlert::make(Question question)
{
    const bool byMessage = question.logged == Logged::Message && !question.message.empty();
    const auto& asked = byMessage ? question.message : question.title;
    base::trace("Asked: " + asked.substr(0, asked.find('\n')));
    auto alert = ui::AlertController::alertControllerWithTitle(
        std::move(question.title), std::move(question.message), ui::AlertControllerStyle::Alert);
    if (!question.goAhead.empty()) {
        alert->addAction(ui::AlertAction::actionWithTitle(std::move(question.goAhead),
            question.tone == Tone::Destructive ? ui::AlertActionStyle::Destructive : ui::AlertActionStyle::Default,
            runningAnswer(std::move(question.confirmed))));
    }
    for (auto& other : question.others) {
        alert->addAction(ui::AlertAction::actionWithTitle(
            std::move(other.title), ui::AlertActionStyle::Default, runningAnswer(std::move(other.chosen))));
    }
    alert->addAction(
        ui::AlertAction::actionWithTitle(question.backOut.empty() ? base::L("Cancel") : std::move(question.backOut),
            ui::AlertActionStyle::Cancel, runningAnswer(std::move(question.cancelled))));
    return alert;
}
