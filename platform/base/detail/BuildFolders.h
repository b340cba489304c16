#pragma once

namespace base::detail {

// The root of the checkout the build was configured from, where the tests find their fixtures;
// written into one generated source file (cmake/generated/BuildFolders.cpp.in) so that no compile
// line carries it. Defined in the tests' main (tallibo_testmain) only: the programs find their
// resources beside themselves (Paths::resources()) and never look into the checkout.
const char* checkoutFolder();

} // namespace base::detail
