#pragma once

#include <string>

#include "platform/base/Status.h"
#include "platform/ui/ApplicationDelegate.h"

// The one place where a failure becomes words for the user. Each operation the user asked for
// has its sentence; where the user can do something about a kind of failure (a full disk: free
// some space), a sentence that names it. The failure's message is for the log and is never
// shown. Localised. Any thread.
class FailureText {
public:
    // What the user asked for that failed.
    enum class Operation {
        Restore, // restoring a backup, opened or chosen from the Drive
        BackupToSend, // making the backup that goes out by e-mail or to the Files app
        CloudBackup, // backing up to the Drive
        CloudDownload, // downloading a backup from the Drive to restore it
    };

    // The alert text of `operation` that failed with `failure`.
    static std::string of(Operation operation, const base::Status& failure);
    static std::string of(Operation operation, base::Status::Kind kind = base::Status::Kind::Other);

    // Why a file the user opened could not be taken in, as the clause that follows
    // "\"<name>\" could not be opened: ".
    static std::string refusedFile(ui::RefusedFile::Reason reason);
};
