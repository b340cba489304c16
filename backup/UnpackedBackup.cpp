#include "backup/UnpackedBackup.h"

#include <system_error>

UnpackedBackup::UnpackedBackup(std::filesystem::path folder, std::filesystem::path storeFile)
    : folder_(std::move(folder))
    , storeFile_(std::move(storeFile))
{
}

UnpackedBackup::~UnpackedBackup()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    // "Unzipped" goes too, unless other work is in it.
    std::filesystem::remove(folder_.parent_path(), ignored);
}
