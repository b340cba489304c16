#include "platform/services/detail/Files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

#include "platform/base/BoundedFile.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/UUID.h"

namespace services::detail {

namespace {

    // "<file>.corrupt-20260115-120000", with "-2", "-3" ... when that name is taken.
    std::filesystem::path setAsideName(const std::filesystem::path& file)
    {
        auto time = static_cast<std::time_t>(std::floor(base::Clock::now().timeIntervalSince1970()));
        std::tm parts {};
        gmtime_r(&time, &parts);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
        auto aside = file;
        aside += std::string(".corrupt-") + stamp;
        std::error_code error;
        for (int attempt = 2;
             std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found; ++attempt) {
            aside = file;
            aside += std::string(".corrupt-") + stamp + "-" + std::to_string(attempt);
        }
        return aside;
    }

} // namespace

std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes, Refused refused)
{
    auto file = base::BoundedFile::read(path, maxBytes);
    if (file.outcome == base::BoundedFile::Outcome::Read)
        return std::move(file.contents);
    if (file.outcome == base::BoundedFile::Outcome::Absent)
        return std::nullopt;
    std::string problem = "The file " + path.filename().string() + " "
        + base::BoundedFile::describe(file.outcome, maxBytes) + "; it is not used";
    if (refused == Refused::SetAside)
        (void)setAside(path, problem);
    else
        base::Log::line(problem);
    return std::nullopt;
}

std::optional<std::filesystem::path> setAside(const std::filesystem::path& path, const std::string& problem)
{
    auto aside = setAsideName(path);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        base::Log::line(problem + " and could not be moved aside (" + error.message() + ")");
        return std::nullopt;
    }
    base::Log::line(problem + " and was moved to " + aside.filename().string());
    return aside;
}

std::string makeUuid()
{
    auto text = base::UUID::random().toString();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace services::detail
