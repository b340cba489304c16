#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The program's own resources (the folder base::Paths::resources(): interface files, the theme
// table, images, sounds) and its version. Any thread.
class Bundle {
public:
    // The file "<name>.<type>" (just `name` when `type` is empty; a leading '.' in `type` is
    // optional), looked for first in the resources folder itself and then in each of its direct
    // subfolders in name order; nullopt when there is none. `name` may name a subfolder
    // ("interfaces/RootViewCtrl"), but a name or type that would lead outside the resources
    // folder (an absolute path, a ".." step) finds nothing.
    static std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type);

    // The version people see, "1.0.0"; kept equal to the version in the top-level CMakeLists.txt.
    static std::string shortVersion();
    // The build version. There is one build per version, so it is the same text.
    static std::string bundleVersion();
};

} // namespace base
