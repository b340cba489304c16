#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/ui/InterfaceFile.h"
#include "interface/VXLoaderFullView.h"

namespace {

// Every class of the app that loads a file of resources/interfaces/. A file added there without its
// owner registered here fails the folder check below.
void registerAppOwners()
{
    ui::InterfaceFile::registerOwner("VXLoaderFullView", [] {
        return std::make_shared<VXLoaderFullView>(ui::Rect { 0, 0, 375, 667 });
    });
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
    EXPECT_TRUE(owners.contains("VXLoaderFullView"))
        << "the loader's file is missing from " << ui::InterfaceFile::folder();
    for (const auto& owner : owners)
        EXPECT_TRUE(ui::InterfaceFile::hasOwner(owner)) << "no owner registered for \"" << owner << "\"";

    auto status = ui::InterfaceFile::checkFolder();
    EXPECT_TRUE(status.isOk()) << status.message();
}

} // namespace
