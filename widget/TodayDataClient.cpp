#include "widget/TodayDataClient.h"

#include <fstream>
#include <sstream>

#include "platform/base/Archive.h"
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

    std::error_code error;
    if (!std::filesystem::is_regular_file(file_, error))
        return; // the app has not written anything yet
    auto size = std::filesystem::file_size(file_, error);
    if (error || size > kLargestFile) {
        base::log("The widget's data file is too large or unreadable: " + file_.string());
        damaged_ = true;
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        damaged_ = true;
        return;
    }
    std::string problem;
    auto root = base::Value::fromJSON(text.str(), base::JSONLimits { kLargestFile, 64 }, &problem);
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
        base::Status status = base::Status::error("not archived data");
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
