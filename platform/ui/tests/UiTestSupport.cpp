#include "UiTestSupport.h"

#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Appearance.h"

namespace ui::testing {

namespace {

    const bool kRegistered = base::testing::addPerTestSetUp([] {
        Screen::main().reset();
        EventDispatcher::reset();
        Animator::setInstant(true);
        Appearance::reset();
        // Completions left over from the previous test must not run in this one.
        RunLoop::main().runOnce();
    });

} // namespace

void installCleanSlate()
{
    (void)kRegistered;
}

std::string join(const std::vector<std::string>& parts)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

} // namespace ui::testing
