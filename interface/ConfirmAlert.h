#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class AlertController;
class ViewController;
} // namespace ui

// A question the user answers before something happens: a title and a message over a button that
// goes ahead and one that backs out. Every screen asks here, so that each question declares the
// same way which answer is the alert's default (going ahead: the Default style, or Destructive
// when it destroys what cannot be had back) and which its cancel (backing out: the Cancel style).
// Each answer runs once, after the alert has gone. The question is named in the log ("Asked: "
// and the first line of its message, else its title), so that a test of the real window knows it
// came up. Class operations only, no state. Main thread.
//
//     ConfirmAlert::show({ .title = base::L("Alert"),
//         .message = base::L("Are you sure, you want to delete?"),
//         .goAhead = base::L("Ok"),
//         .confirmed = [weak] { ... } });
class ConfirmAlert {
public:
    using Answer = std::function<void()>;

    // How the button that goes ahead is drawn: plainly, or red for what cannot be undone.
    enum class Tone { Plain, Destructive };

    // What the log may name a question by: a message that holds what the log never carries (an
    // address, the user's folders) leaves it to the title.
    enum class Logged { Message, TitleOnly };

    // A further answer that goes ahead another way, shown between the two ("Keep Their Name").
    struct Choice {
        std::string title;
        Answer chosen;
    };

    struct Question {
        std::string title = {}; // may be empty
        std::string message = {}; // may be empty
        std::string goAhead = {}; // the default action's title; empty: only the cancel button shows
        Answer confirmed = {}; // may be empty
        Tone tone = Tone::Plain;
        std::vector<Choice> others = {};
        std::string backOut = {}; // the cancel action's title; empty: "Cancel", localised
        Answer cancelled = {}; // may be empty
        Logged logged = Logged::Message;
    };

    // Asks from a window of its own, above every screen, popup and modal.
    static std::shared_ptr<ui::AlertController> show(Question question);
    // Asks from `presenter`, animated.
    static std::shared_ptr<ui::AlertController> present(ui::ViewController& presenter, Question question);
    // The alert, not yet on its way to the screen, for a caller that adds a text field before it
    // shows it.
    static std::shared_ptr<ui::AlertController> make(Question question);

    // The question before a transaction is deleted, the same wherever it is asked: `plainQuestion`
    // under `title` with "Ok"; for one side of a transfer (`otherAccount` names the account of its
    // other side) it says so and asks about both sides, going ahead with a red "Delete Both
    // Sides". The caller sets the answers.
    static Question deletingTransaction(
        std::string title, std::string plainQuestion, const std::optional<std::string>& otherAccount);
};
