#include "shell/DataFolderCheck.h"

#include <system_error>

#include "platform/base/Localization.h"
#include "platform/base/Paths.h"

namespace {

namespace fs = std::filesystem;

std::string isAFile(const fs::path& folder, const fs::path& file)
{
    if (file == folder)
        return base::L("Tallibo keeps your data in the folder %1, but %1 is a file, not a folder. Please move that "
                       "file aside, then start Tallibo again.",
            { folder.string() });
    return base::L("Tallibo keeps your data in the folder %1, but %2 is a file, not a folder, so %1 cannot be made. "
                   "Please move that file aside, then start Tallibo again.",
        { folder.string(), file.string() });
}

} // namespace

std::string DataFolderCheck::problem()
{
    // Paths::home() makes the folder when it is not there; a file or a link in its place it leaves
    // alone, and so makes nothing outside the data folder.
    const auto home = base::Paths::home();
    if (auto problem = problemWith(home); !problem.empty())
        return problem;
    return problemWith(home / "Documents");
}

std::string DataFolderCheck::problemWith(const fs::path& folder)
{
    std::error_code code;
    const auto link = fs::symlink_status(folder, code);
    if (link.type() == fs::file_type::symlink) {
        const auto target = fs::status(folder, code);
        if (target.type() == fs::file_type::not_found) {
            auto points = fs::read_symlink(folder, code);
            return base::L("Tallibo keeps your data in the folder %1, but %1 is a link to %2, which is not there. "
                           "Please connect the disk that holds %2, or remove the link, then start Tallibo again.",
                { folder.string(), code ? std::string("?") : points.string() });
        }
        if (target.type() != fs::file_type::directory)
            return isAFile(folder, folder);
        return {};
    }
    if (link.type() == fs::file_type::not_found) {
        // Not there yet, and made at start, unless what should hold it is a file.
        for (auto above = folder.parent_path(); !above.empty() && above != above.root_path();
             above = above.parent_path()) {
            const auto kind = fs::status(above, code).type();
            if (kind == fs::file_type::not_found)
                continue;
            return kind == fs::file_type::directory ? std::string() : isAFile(folder, above);
        }
        return {};
    }
    if (link.type() != fs::file_type::directory)
        return isAFile(folder, folder);
    return {};
}
