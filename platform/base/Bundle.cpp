#include "platform/base/Bundle.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/base/Paths.h"

namespace base {

namespace {

    constexpr const char* kVersion = "1.0.0";

    // True when `relative` stays inside the folder it is joined to.
    bool staysInside(const std::filesystem::path& relative)
    {
        if (relative.empty() || relative.is_absolute() || relative.has_root_name())
            return false;
        return std::none_of(relative.begin(), relative.end(), [](const auto& step) { return step == ".."; });
    }

    bool isFile(const std::filesystem::path& path)
    {
        std::error_code error;
        return std::filesystem::is_regular_file(path, error);
    }

} // namespace

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name, std::string_view type)
{
    if (type.starts_with('.'))
        type.remove_prefix(1);
    std::string fileName(name);
    if (!type.empty())
        fileName += "." + std::string(type);
    std::filesystem::path relative(fileName);
    if (name.empty() || !staysInside(relative))
        return std::nullopt;

    auto folder = Paths::resources();
    if (isFile(folder / relative))
        return folder / relative;

    std::vector<std::filesystem::path> subfolders;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_directory(error))
            subfolders.push_back(entry.path());
    }
    std::sort(subfolders.begin(), subfolders.end());
    for (const auto& subfolder : subfolders) {
        if (isFile(subfolder / relative))
            return subfolder / relative;
    }
    return std::nullopt;
}

std::string Bundle::shortVersion()
{
    return kVersion;
}

std::string Bundle::bundleVersion()
{
    return kVersion;
}

} // namespace base
