#include "backup/screens/CsvExportJob.h"

#include "platform/base/BoundedFile.h"
#include "platform/base/Dispatch.h"

#include "backup/CsvExportWriter.h"

namespace {

// Far above any export (a hundred bytes a row): the bound only keeps a file put in the export's
// place from taking all memory.
constexpr std::size_t kLargestExport = 256 * 1024 * 1024;

} // namespace

base::Status CsvExportJob::runAndWait(const std::vector<std::shared_ptr<AccountRecord>>& accounts,
    const std::string& period, const std::string& transactionType, base::Date startDate, base::Date endDate,
    std::string& data)
{
    data.clear();
    CsvExportWriter control;
    auto status = control.generateCSVForAccount(accounts, period, transactionType, startDate, endDate);
    if (!status)
        return status;
    // A link put in the export's place could hand any file of the user's to the mail: not followed.
    auto file = base::BoundedFile::read(control.applicationDocumentsDirectory() / CsvExportWriter::kFileName,
        kLargestExport, base::BoundedFile::Links::Refuse);
    if (file.outcome != base::BoundedFile::Outcome::Read)
        return base::Status::other("the written export " + base::BoundedFile::describe(file.outcome, kLargestExport));
    data = std::move(file.contents);
    return status;
}

void CsvExportJob::run(std::vector<std::shared_ptr<AccountRecord>> accounts, std::string period,
    std::string transactionType, base::Date startDate, base::Date endDate, Done done)
{
    base::Dispatch::global().async(
        [accounts = std::move(accounts), period = std::move(period), type = std::move(transactionType), startDate,
            endDate, done = std::move(done)]() mutable {
            std::string data;
            auto status = runAndWait(accounts, period, type, startDate, endDate, data);
            base::Dispatch::main().async(
                [done = std::move(done), status, data = std::move(data)]() mutable { done(status, std::move(data)); });
        });
}
