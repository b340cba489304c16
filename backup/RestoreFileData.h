#pragma once

#include <string>

// The two display texts of one Drive backup file. Plain values.
struct RestoreFileData {
    std::string fileName_; // the stem of the file name, "TalliboBackup"
    std::string dateTime_; // its date and time, "dd-MMM-yyyy hh:mm"

    bool operator==(const RestoreFileData&) const = default;
};
