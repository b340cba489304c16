#include "platform/services/detail/Files.h"

#include <algorithm>
#include <cctype>

#include "platform/base/BoundedFile.h"
#include "platform/base/Log.h"
#include "platform/base/UUID.h"

namespace services::detail {

std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    auto file = base::BoundedFile::read(path, maxBytes);
    if (file.outcome == base::BoundedFile::Outcome::Read)
        return std::move(file.contents);
    if (file.outcome != base::BoundedFile::Outcome::Absent)
        base::Log::line("The file " + path.filename().string() + " "
            + base::BoundedFile::describe(file.outcome, maxBytes) + "; it is not used");
    return std::nullopt;
}

std::string makeUuid()
{
    auto text = base::UUID::random().toString();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace services::detail
