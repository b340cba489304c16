// Interface files: a view tree with outlets and actions bound to the owner; unknown classes,
// outlets, actions and unconnected outlets fail loudly; every file of the app's folder loads.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/InterfaceFile.h"

namespace ui {
namespace {

const std::filesystem::path kSamples = std::filesystem::path(__FILE__).parent_path() / "interfaces";

class SampleSheet : public InterfaceOwner {
public:
    SampleSheet()
    {
        registerOutlet("bgView_", bgView_);
        registerOutlet("doneButton_", doneButton_);
        registerAction("doneButtonTapped", [this](Control&) { ++taps; });
    }
    std::shared_ptr<View> bgView_;
    std::weak_ptr<Control> doneButton_;
    int taps = 0;
};

TEST(InterfaceFile, BindsOutletsAndActionsAndKeepsTheLastTopLevelObject)
{
    SampleSheet owner;
    InterfaceFile::Contents contents;
    ASSERT_TRUE(InterfaceFile::loadFile(kSamples / "SampleSheet.json", owner, contents).isOk());
    ASSERT_EQ(contents.topLevelObjects.size(), 2u);
    EXPECT_EQ(contents.lastTopLevelObject(), owner.bgView_);
    EXPECT_EQ(owner.bgView_->tag(), 7);
    EXPECT_EQ(owner.bgView_->backgroundColor(), *Color::fromHex("336699"));
    auto done = owner.doneButton_.lock();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->superview(), owner.bgView_.get());
    EXPECT_EQ(done->frame(), Rect(10, 400, 300, 44));
    done->sendActionsForControlEvents(ControlEvents::TouchUpInside);
    EXPECT_EQ(owner.taps, 1);
}

TEST(InterfaceFile, FailsLoudlyOnWhatItCannotBind)
{
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"objects":[{"class":"Gadget"}]})", "unknown class \"Gadget\""},
        {R"({"objects":[{"class":"View","outlet":"nope"}]})", "no outlet \"nope\""},
        {R"({"objects":[{"class":"View","outlet":"doneButton_"}]})", "cannot hold a View"},
        {R"({"objects":[{"class":"Control","actions":[{"event":"touchUpInside","action":"nope"}]}]})", "no action \"nope\""},
        {R"({"objects":[{"class":"View","properties":{"colour":"#fff"}}]})", "unknown property"},
        {R"({"objects":[{"class":"View","outlet":"bgView_"}]})", "\"doneButton_\" is not connected"},
        {R"({"objects":)", "cannot be read"},
    };
    for (const auto& c : cases) {
        auto path = base::testing::testHome() / "Broken.json";
        std::ofstream(path) << c.json;
        SampleSheet owner;
        InterfaceFile::Contents contents;
        auto status = InterfaceFile::loadFile(path, owner, contents);
        EXPECT_FALSE(status.isOk()) << c.json;
        EXPECT_NE(status.message().find(c.reason), std::string::npos) << status.message();
        EXPECT_NE(status.message().find("Broken.json"), std::string::npos);
    }
}

// Every interface file of the app names its owner class; each must load with that owner with all
// outlets and actions bound. Owners are made by the programs that link them; here only the
// folder's soundness is checked, and a file whose owner this program cannot make fails the test
// so that it is not passed over unseen.
TEST(InterfaceFile, EveryFileOfTheAppFolderNamesItsOwner)
{
    ASSERT_TRUE(std::filesystem::is_directory(InterfaceFile::folder())) << InterfaceFile::folder();
    for (const auto& entry : std::filesystem::directory_iterator(InterfaceFile::folder())) {
        if (entry.path().extension() != ".json")
            continue;
        std::string owner = InterfaceFile::ownerClassOf(entry.path());
        EXPECT_EQ(owner, entry.path().stem().string()) << entry.path();
        ADD_FAILURE() << entry.path() << ": no owner of class \"" << owner << "\" can be made in this program";
    }
}

}  // namespace
}  // namespace ui
