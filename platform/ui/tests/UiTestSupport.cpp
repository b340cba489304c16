#include "UiTestSupport.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Renderer.h"

namespace ui::testing {

namespace {

    const bool kRegistered = base::testing::addPerTestSetUp([] {
        Screen::main().reset();
        PointerInput::reset();
        HeldInput::reset();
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

gfx::Bitmap writeScreenSnapshot(const std::string& name, Size size)
{
    auto bitmap = gfx::Bitmap::withPointSize(size, 2);
    {
        gfx::Context context(bitmap);
        context.fillRect(Rect({ 0, 0 }, size), Color::fromRGBA8(60, 60, 60));
        Renderer::drawScreen(context);
    }
    auto folder = std::filesystem::path(base::Paths::environment("TALLIBO_TEST_BINARY_DIR")) / "snapshots";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    auto status = bitmap.writePNG(folder / name);
    EXPECT_TRUE(status.isOk()) << status.message();
    return bitmap;
}

std::string join(const std::vector<std::string>& parts)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

} // namespace ui::testing
