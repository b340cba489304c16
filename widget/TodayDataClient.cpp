#include "widget/TodayDataClient.h"

#include "platform/base/Archive.h"
#include "platform/base/BoundedFile.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Paths.h"

std::filesystem::path TodayDataClient::suiteFile()
{
    return base::Paths::shared() / (std::string(kSuiteName) + ".json");
}

TodayDataClient::TodayDataClient(std::filesystem::path file)
    : file_(std::move(file))
{
}

void TodayDataClient::loadDictionary()
{
    dict_.reset();
    locked_ = false;
    damaged_ = false;

    auto file = base::BoundedFile::read(file_, kLargestFile);
    if (file.outcome == base::BoundedFile::Outcome::Absent)
        return; // the app has not written anything yet
    if (file.outcome != base::BoundedFile::Outcome::Read) {
        base::log(
            "The widget's data file " + file_.string() + " " + base::BoundedFile::describe(file.outcome, kLargestFile));
        damaged_ = true;
        return;
    }
    std::string problem;
    auto root = base::Value::fromJSON(file.contents, base::JSONLimits { kLargestFile, 64 }, &problem);
    const auto* values = root ? root->dictionary() : nullptr;
    if (!values) {
        base::log("The widget's data file cannot be read: " + (problem.empty() ? "no dictionary" : problem));
        damaged_ = true;
        return;
    }
    if (auto flag = values->find(kAppPasscodeEnabledKey); flag != values->end() && !flag->second.isNull()) {
        auto on = flag->second.toBool();
        locked_ = !on || *on;
    }
    auto days = values->find(kTodayExpenseDictKey);
    if (days == values->end())
        return;
    if (const auto* dictionary = days->second.dictionary())
        dict_ = *dictionary;
    else
        damaged_ = true;
}

std::vector<TodayExpenseData> TodayDataClient::getAccountDetails()
{
    loadDictionary();
    std::vector<TodayExpenseData> records;
    if (!dict_)
        return records;
    auto entry = dict_->find(getCurrentDateString());
    if (entry == dict_->end())
        return records;
    const auto* blobs = entry->second.array();
    if (!blobs) {
        damaged_ = true;
        return records;
    }
    for (const auto& blob : *blobs) {
        const auto* bytes = blob.data();
        base::Status status = base::Status::other("not archived data");
        auto record = bytes ? base::Archive::unarchive<TodayExpenseData>(*bytes, &status) : std::nullopt;
        if (!record) {
            base::log("\n\nUnarchived error " + status.message());
            continue;
        }
        records.push_back(std::move(*record));
    }
    return records;
}

std::string TodayDataClient::getCurrentDateString() const
{
    return TodayExpenseData::getDateStringForDate(base::Clock::now());
}
