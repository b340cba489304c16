#pragma once

#include <filesystem>
#include <string>

// Whether the app can use its data folder and the Documents folder in it, asked at start before
// anything is made there: each must be a folder, or not there yet (it is made then). A file in a
// folder's place, a link to what is not there, or a file where a folder above it should be, keeps
// the app from starting, and the user is told which folder and what is wrong with it. Any thread.
class DataFolderCheck {
public:
    // What keeps the app from using its folders, in words for the user, or "".
    static std::string problem();
    // What keeps the app from using `folder` as a folder, or "" when it is one or can be made.
    static std::string problemWith(const std::filesystem::path& folder);
};
