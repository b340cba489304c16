#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/InterfaceFile.h"

#include "entry/screens/popups/AmountView.h"
#include "entry/screens/popups/CommentsView.h"
#include "entry/screens/popups/NotificationView.h"
#include "entry/screens/popups/VXDateSelectionView.h"
#include "interface/VXLoaderFullView.h"
#include "interface/keypads/KeypadInterfaceClasses.h"
#include "interface/keypads/VXCalcButtonView.h"
#include "interface/keypads/VXDeciBoardView.h"
#include "settings/screens/EmailSubscriptionView.h"
#include "settings/screens/IntroAppThemesView.h"
#include "settings/screens/IntroGuideAppThemesView.h"

namespace {

// Every class of the app that loads a file of resources/interfaces/. A file added there without its
// owner registered here fails the folder check below.
void registerAppOwners()
{
    const ui::Rect window { 0, 0, 375, 667 };
    ui::InterfaceFile::registerOwner(
        "VXLoaderFullView", [window] { return std::make_shared<VXLoaderFullView>(window); });
    registerKeypadInterfaceClasses();
    ui::InterfaceFile::registerOwner("VXCalcButtonView", [] {
        return std::make_shared<VXCalcButtonView>(ui::Rect { 0, 0, 311, 250 });
    });
    ui::InterfaceFile::registerOwner("VXDeciBoardView", [] {
        return std::make_shared<VXDeciBoardView>(ui::Rect { 0, 0, 320, 187 });
    });
    ui::InterfaceFile::registerOwner("AmountView",
        [window] { return std::make_shared<AmountView>(window, base::Decimal(), base::NumberFormatter()); });
    ui::InterfaceFile::registerOwner(
        "VXDateSelectionView", [window] { return std::make_shared<VXDateSelectionView>(window, ui::Rect {}, true); });
    ui::InterfaceFile::registerOwner(
        "NotificationView", [window] { return std::make_shared<NotificationView>(window, ui::Rect {}, "None"); });
    ui::InterfaceFile::registerOwner(
        "CommentsView", [window] { return std::make_shared<CommentsView>(window, ui::Rect {}); });
    ui::InterfaceFile::registerOwner(
        "EmailSubscriptionView", [window] { return std::make_shared<EmailSubscriptionView>(window); });
    ui::InterfaceFile::registerOwner(
        "IntroAppThemesView", [window] { return std::make_shared<IntroAppThemesView>(window, nullptr); });
    ui::InterfaceFile::registerOwner(
        "IntroGuideAppThemesView", [window] { return std::make_shared<IntroGuideAppThemesView>(window, nullptr); });
}

std::set<std::string> interfaceFileOwners()
{
    std::set<std::string> owners;
    for (const auto& entry : std::filesystem::directory_iterator(ui::InterfaceFile::folder())) {
        if (entry.path().extension() == ".json")
            owners.insert(ui::InterfaceFile::ownerClassOf(entry.path()));
    }
    return owners;
}

// Each interface file of the app loads with a fresh owner of the class it names: every outlet of the
// owner is connected, and every outlet, action and class the file names exists.
TEST(InterfaceFiles, EveryFileLoadsWithItsOwner)
{
    registerAppOwners();

    auto owners = interfaceFileOwners();
    for (const char* owner : { "VXLoaderFullView", "VXCalcButtonView", "VXDeciBoardView", "AmountView",
             "VXDateSelectionView", "NotificationView", "CommentsView", "EmailSubscriptionView", "IntroAppThemesView",
             "IntroGuideAppThemesView" })
        EXPECT_TRUE(owners.contains(owner)) << owner << "'s file is missing from " << ui::InterfaceFile::folder();
    for (const auto& owner : owners)
        EXPECT_TRUE(ui::InterfaceFile::hasOwner(owner)) << "no owner registered for \"" << owner << "\"";

    auto status = ui::InterfaceFile::checkFolder();
    EXPECT_TRUE(status.isOk()) << status.message();
}

} // namespace
