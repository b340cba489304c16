#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/base/Bundle.h"
#include "platform/services/SoundPlayer.h"

// The sounds made by scripts/make-sounds are shipped and load as WAV through the app's player.
TEST(SoundResources, EverySoundLoadsAsWav)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    services::SoundPlayer player;
    for (const char* name : { "click", "delete", "income_amount", "expense_amount", "iCloudSync" }) {
        auto path = base::Bundle::pathForResource(name, "wav");
        ASSERT_TRUE(path) << name;
        EXPECT_TRUE(player.play(*path, 0.0f)) << name;
        EXPECT_EQ(player.loadedFile(), *path) << name;
    }
    player.stop();
    unsetenv("SDL_AUDIODRIVER");
}
