#include "platform/services/detail/Files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/base/UUID.h"

namespace services::detail {

std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return contents.str();
}

std::string makeUuid()
{
    auto text = base::UUID::random().toString();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace services::detail
