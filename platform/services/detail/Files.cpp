#include "platform/services/detail/Files.h"

#include <algorithm>
#include <cctype>

#include "platform/base/BoundedFile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/QueuedFiles.h"
#include "platform/base/SetAside.h"
#include "platform/base/UUID.h"

namespace services::detail {

std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes, Refused refused)
{
    if (auto unwritten = base::QueuedFiles::unwritten(path))
        return unwritten;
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

base::Status writeFile(const std::filesystem::path& path, std::string contents)
{
    if (!base::Dispatch::isMainThread())
        return base::QueuedFiles::writeAndWait(path, std::move(contents));
    base::QueuedFiles::write(path, std::move(contents));
    return base::Status::ok();
}

std::optional<base::SetAside::Moved> setAside(const std::filesystem::path& path, const std::string& problem)
{
    base::Status error;
    auto moved = base::SetAside::move(path, base::SetAside::kDamaged, error);
    if (!moved) {
        base::Log::line(problem + " and could not be moved aside (" + error.message() + ")");
        return std::nullopt;
    }
    base::Log::line(
        problem + " and was moved to " + moved->file.filename().string() + "." + base::SetAside::removedNote(*moved));
    return moved;
}

std::string makeUuid()
{
    auto text = base::UUID::random().toString();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace services::detail
