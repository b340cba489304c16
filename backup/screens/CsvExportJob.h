#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"

#include "store/PurseAppModel.h"

// Writes the CSV export on a background thread and reads the written file straight back, so that
// a screen sends exactly what this export wrote and the window keeps drawing meanwhile. `done`
// runs on the main thread with the outcome and the file's bytes (empty on failure: the writer then
// leaves no file, so no earlier export can go out in its place). Any thread may start one.
class CsvExportJob {
public:
    using Done = std::function<void(const base::Status& status, std::string data)>;

    static void run(std::vector<std::shared_ptr<AccountRecord>> accounts, std::string period,
        std::string transactionType, base::Date startDate, base::Date endDate, Done done);

    // The same, blocking: the outcome and the bytes (for background callers and tests).
    static base::Status runAndWait(const std::vector<std::shared_ptr<AccountRecord>>& accounts,
        const std::string& period, const std::string& transactionType, base::Date startDate, base::Date endDate,
        std::string& data);
};
