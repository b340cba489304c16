// Every history test formats dates and amounts in English (United States), whatever the
// machine's locale.
#include "platform/base/Locale.h"
#include "platform/base/testing/TestEnvironment.h"

namespace {

const bool kEnglish = base::testing::addPerTestSetUp([] { base::Locale::setCurrent(base::Locale("en_US")); });

} // namespace
