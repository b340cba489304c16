#pragma once

namespace base::detail {

// The folders of the checkout the build was configured from, written into one generated source file
// (cmake/generated/BuildFolders.cpp.in) so that no compile line carries them.

// The checkout's resources/, where Paths::resources() looks unless TALLIBO_RESOURCES says otherwise.
const char* checkoutResourcesFolder();
// The checkout's root, where the tests find their fixtures.
const char* checkoutFolder();

} // namespace base::detail
