// Upload Spreadsheet's message by keys alone: the Drive panel laid over the upload card once the
// export is written takes the ring, and the card's Upload under it holds none.
#include <string>

#include "platform/ui/KeyboardFocus.h"

#include "interface/AppThemeConfig.h"
#include "shell/tests/ShellKeysFixture.h"

namespace uploadmessagering {

class UploadMessageRingTest : public ShellKeysTest {
protected:
    // Where the ring is drawn lies round the focused stop (the stroke's reach to spare).
    bool ringDrawnRoundFocus()
    {
        driver->pumpUntilIdle();
        auto area = focus().ringArea();
        auto* focused = focus().focusedView();
        if (!area || !focused)
            return false;
        return focused->convertRect(focused->bounds(), nullptr).insetBy(-8, -8).contains(*area);
    }
};

// Enter on the card's Upload showed the Drive panel's message over the card, and the ring stayed
// round the Upload under it: an empty box drawn over the message, and Enter pressed a button no
// one could see. The panel takes the ring on its Cancel, and gives it back to Upload as it goes.
TEST_F(UploadMessageRingTest, TheMessageOverTheCardTakesTheRingAndGivesItBack)
{
    struct LightAgain {
        ~LightAgain() { AppThemeConfig::instance().setTheme("Tallibo Light"); }
    } lightAgain;
    for (const char* device : { "iPhone 6", "iPad" }) {
        for (const char* theme : { "Tallibo Light", "Tallibo Dark" }) {
            const std::string layout = std::string(device) == "iPad" ? "tablet" : "phone";
            SCOPED_TRACE(layout + ", " + theme);
            AppThemeConfig::instance().setTheme(theme);
            start(device);
            const std::string fault = layout == "tablet"
                ? play({ "to:Menu › Accounts", "row:Reports", "row:Upload Spreadsheet", "Upload" })
                : play({ "Reports", "row:Upload Spreadsheet", "Upload" });
            ASSERT_EQ(fault, "");
            ASSERT_TRUE(waitFor([&] { return driver->findId("GoogleDriveView.cancel") != nullptr; }));

            EXPECT_EQ(ring(), "Cancel");
            EXPECT_EQ(focus().focusedView(), driver->findId("GoogleDriveView.cancel").get());
            EXPECT_TRUE(ringDrawnRoundFocus()) << "the ring is not drawn round " << ring();
            EXPECT_FALSE(inChain("Upload")) << "the card's Upload under the panel is a stop: " << chainNames();
            const std::string picture = theme == std::string("Tallibo Dark") ? "dark" : "light";
            ASSERT_TRUE(driver->snapshot("upload-spreadsheet-message-" + layout + "-" + picture + ".png").isOk());

            // The panel goes: the ring is on the card's Upload again.
            key(ui::Key::Return);
            ASSERT_TRUE(waitFor([&] { return driver->findId("GoogleDriveView.cancel") == nullptr; }));
            EXPECT_EQ(ring(), "Upload");
            EXPECT_TRUE(ringDrawnRoundFocus()) << "the ring is not drawn round " << ring();
            shutDown();
        }
    }
}

} // namespace uploadmessagering
