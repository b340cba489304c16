#include "backup/screens/CsvExportJob.h"

#include <fstream>
#include <iterator>

#include "backup/ReportControl.h"
#include "platform/base/Dispatch.h"

base::Status CsvExportJob::runAndWait(const std::vector<std::shared_ptr<AccountRecord>>& accounts,
    const std::string& period, const std::string& transactionType, base::Date startDate, base::Date endDate,
    std::string& data)
{
    data.clear();
    ReportControl control;
    auto status = control.generateCSVForAccount(accounts, period, transactionType, startDate, endDate);
    if (!status)
        return status;
    std::ifstream in(control.applicationDocumentsDirectory() / ReportControl::kFileName, std::ios::binary);
    if (in.is_open())
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        data.clear();
        return base::Status::error("the written export could not be read back");
    }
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
