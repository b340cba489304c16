// Every store test formats dates in English (United States), whatever the machine's locale.
#include "platform/base/Locale.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

const bool kEnglishDates = base::testing::addPerTestSetUp([] { base::Locale::setCurrent(base::Locale("en_US")); });

} // namespace
