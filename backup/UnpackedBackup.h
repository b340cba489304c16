#pragma once

#include <filesystem>
#include <memory>

// The members of one backup archive, unpacked into a new private folder under
// Documents/"Unzipped". The folder and everything in it are removed when the object goes, and
// "Unzipped" with them when nothing else is left in it.
// Made by RestoreBackedUpData::unzipFileFor. Any thread; not copyable.
class UnpackedBackup {
public:
    UnpackedBackup(std::filesystem::path folder, std::filesystem::path storeFile);
    ~UnpackedBackup();
    UnpackedBackup(const UnpackedBackup&) = delete;
    UnpackedBackup& operator=(const UnpackedBackup&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // The store member: "BPurseApp.sqlite", or "PurseApp.sqlite" from older backups.
    const std::filesystem::path& storeFile() const { return storeFile_; }

private:
    const std::filesystem::path folder_;
    const std::filesystem::path storeFile_;
};
