#pragma once

#include <string>

#include "platform/base/Status.h"
#include "platform/ui/ApplicationDelegate.h"

// The one place where a failure becomes words for the user. Each operation the user asked for
// has its sentence; where the user can do something about a kind of failure (a full disk: free
// some space; a data file that is read-only), or where trying again cannot help (a row deleted
// meanwhile is gone), a sentence that names it. The failure's message is for the log and is never shown. Localised. Any
// thread.
class FailureText {
public:
    // What the user asked for that failed.
    enum class Operation {
        Restore, // restoring a backup, opened or chosen from the Drive
        BackupToSend, // making the backup that goes out by e-mail or to the Files app
        CloudBackup, // backing up to the Drive
        CloudDownload, // downloading a backup from the Drive to restore it
        OpenStore, // opening the user's data at start
        SaveChanges, // saving what is left unsaved when the app goes to the background or quits
        SaveTransaction, // saving a new income or expense
        EditTransaction, // saving the edit of a stored income or expense
        DeleteTransaction, // deleting an income or expense (with a transfer's other side)
        SaveTransfer, // booking a transfer between two accounts
        SaveCategory, // adding, renaming or deleting a category
        SaveTemplate, // changing or deleting a recurring item
        AddReminder, // adding a saved transaction's reminder to the calendar
        SaveSettings, // writing a file of the settings (the passcode's and the reminders' among them)
    };

    // The alert text of `operation` that failed with `failure`.
    static std::string of(Operation operation, const base::Status& failure);
    static std::string of(Operation operation, base::Status::Kind kind = base::Status::Kind::Other);

    // Why a file the user opened could not be taken in, as the clause that follows
    // "\"<name>\" could not be opened: ".
    static std::string refusedFile(ui::RefusedFile::Reason reason);
};
