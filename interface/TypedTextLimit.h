#pragma once

#include <string>

// Holds what the user types to the store's bound of a text (PurseAppModel::kMaxTextBytes) where it
// enters: every text field, text view and search field of the app stops at the bound, and the
// user is told in a message, once each time a text reaches it. So no note or name is ever typed
// or pasted that the store would refuse, or that would make a backup a restore refuses. A paste
// that finds the clipboard's text unreadable (its owner stopped handing it over) is told too, so
// that no paste ends in nothing without a word; and so is a paste whose text had to be made valid
// (bytes that are not UTF-8 replaced, control characters left out), and one whose text came after
// the field it was for had gone (its form saved or closed meanwhile). A paste the bound cuts is
// told each time, also into a text already at the bound.
// install() once at the start, before any screen. Main thread.
class TypedTextLimit {
public:
    static void install();
    // The message's text, localised: "A text can hold at most 65536 bytes, so the rest was not
    // taken."
    static std::string message();
    // The message of a paste that could not be read, localised.
    static std::string pasteFailedMessage();
    // The message of a paste whose text was made valid, localised.
    static std::string pasteChangedMessage();
    // The message of a paste whose text came after its field had gone, localised.
    static std::string pasteTooLateMessage();
};
