// Interface files: a view tree with outlets and actions bound to the owner; unknown classes,
// outlets, actions and unconnected outlets fail loudly; every file of the app's folder loads.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "platform/base/testing/TestEnvironment.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/WebView.h"

namespace ui {
namespace {

    const std::filesystem::path kSamples = base::testing::sourceFolder() / "platform/ui/tests/interfaces";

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
            { R"({"objects":[{"class":"Gadget"}]})", "unknown class \"Gadget\"" },
            { R"({"objects":[{"class":"View","outlet":"nope"}]})", "no outlet \"nope\"" },
            { R"({"objects":[{"class":"View","outlet":"doneButton_"}]})", "cannot hold a View" },
            { R"({"objects":[{"class":"Control","actions":[{"event":"touchUpInside","action":"nope"}]}]})",
                "no action \"nope\"" },
            { R"({"objects":[{"class":"View","properties":{"colour":"#fff"}}]})", "unknown property" },
            { R"({"objects":[{"class":"View","outlet":"bgView_"}]})", "\"doneButton_\" is not connected" },
            { R"({"objects":)", "cannot be read" },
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

    // Every interface file of the app names its owner class, named like the file. Loading each with
    // its owner needs the app's classes, so a program that links them registers its owners and runs
    // InterfaceFile::checkFolder(); here only what the toolkit alone can see is checked.
    TEST(InterfaceFile, EveryFileOfTheAppFolderNamesItsOwner)
    {
        ASSERT_TRUE(std::filesystem::is_directory(InterfaceFile::folder())) << InterfaceFile::folder();
        for (const auto& entry : std::filesystem::directory_iterator(InterfaceFile::folder())) {
            if (entry.path().extension() != ".json")
                continue;
            EXPECT_EQ(InterfaceFile::ownerClassOf(entry.path()), entry.path().stem().string()) << entry.path();
        }
    }

    // Loads one object of an interface file with no owner; nullptr (and a failure) when it does not load.
    std::shared_ptr<View> loadObject(const std::string& object, base::Status* status = nullptr)
    {
        auto path = base::testing::testHome() / "Object.json";
        std::ofstream(path) << R"({"owner":"Object","objects":[)" << object << "]}";
        InterfaceOwner owner;
        InterfaceFile::Contents contents;
        auto loaded = InterfaceFile::loadFile(path, owner, contents);
        if (status)
            *status = loaded;
        return loaded.isOk() ? contents.lastTopLevelObject() : nullptr;
    }

    std::string hex(Color color)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%02X%02X%02X", int(color.r * 255 + 0.5), int(color.g * 255 + 0.5),
            int(color.b * 255 + 0.5));
        return text;
    }

    std::string fontText(const Font& font)
    {
        return font.name() + " " + std::to_string(int(font.pointSize()));
    }

    template <typename V> std::string as(View& view, const std::function<std::string(V&)>& describe)
    {
        auto* typed = dynamic_cast<V*>(&view);
        return typed ? describe(*typed) : std::string("not a ") + typeid(V).name();
    }

    // Each toolkit class an app's interface file may hold loads under its name with the properties
    // screens set on it. The view's state is read back as text, so a property that is accepted but
    // not applied shows up.
    TEST(InterfaceFile, ToolkitClassesLoadWithTheirProperties)
    {
        const struct {
            const char* object;
            std::function<std::string(View&)> describe;
            const char* expected;
        } cases[] = {
            { R"({"class":"Label","properties":{"text":"Total","font":{"name":"Avenir-Medium","size":17},
              "textColor":"#FF0000","textAlignment":"center","numberOfLines":2,"lineBreakMode":"truncatingMiddle",
              "adjustsFontSizeToFitWidth":true,"minimumScaleFactor":0.5}})",
                [](View& v) {
                    return as<Label>(v, [](Label& l) {
                        return l.text() + "|" + fontText(l.font()) + "|" + hex(l.textColor()) + "|"
                            + std::to_string(int(l.textAlignment())) + "|" + std::to_string(l.numberOfLines()) + "|"
                            + std::to_string(int(l.lineBreakMode())) + "|"
                            + std::to_string(l.adjustsFontSizeToFitWidth()) + "|"
                            + std::to_string(l.minimumScaleFactor()).substr(0, 3);
                    });
                },
                "Total|Avenir-Medium 17|FF0000|1|2|5|1|0.5" },
            { R"({"class":"Button","properties":{"buttonType":"system","title":{"normal":"Save","highlighted":"Saving"},
              "titleColor":"#00FF00","image":"rightArrow","font":{"name":"Avenir-Book","size":15},
              "contentHorizontalAlignment":"left","enabled":false}})",
                [](View& v) {
                    return as<Button>(v, [](Button& b) {
                        return std::to_string(b.buttonType() == ButtonType::System) + "|"
                            + b.titleForState(ControlState::Normal).value_or("-") + "|"
                            + b.titleForState(ControlState::Highlighted).value_or("-") + "|"
                            + hex(b.titleColorForState(ControlState::Normal)) + "|"
                            + std::to_string(b.imageForState(ControlState::Normal) == Image::named("rightArrow")) + "|"
                            + fontText(b.titleLabel().font()) + "|"
                            + std::to_string(int(b.contentHorizontalAlignment())) + "|" + std::to_string(b.isEnabled());
                    });
                },
                "1|Save|Saving|00FF00|1|Avenir-Book 15|1|0" },
            { R"({"class":"ImageView","properties":{"image":"tick_icon","contentMode":"scaleAspectFit","alpha":0.5}})",
                [](View& v) {
                    return as<ImageView>(v, [](ImageView& i) {
                        return std::to_string(i.image() == Image::named("tick_icon")) + "|"
                            + std::to_string(int(i.contentMode())) + "|" + std::to_string(i.alpha()).substr(0, 3);
                    });
                },
                "1|1|0.5" },
            { R"({"class":"TextField","properties":{"text":"12","placeholder":"Amount","keyboardType":"decimalPad",
              "secureTextEntry":true,"returnKeyType":"done","borderStyle":"roundedRect","textAlignment":"right",
              "font":{"name":"HelveticaNeue-Light","size":45},"textColor":"#0000FF","clearButtonMode":"whileEditing",
              "autocapitalizationType":"words","autocorrectionType":"no","accessibilityIdentifier":"amount"}})",
                [](View& v) {
                    return as<TextField>(v, [](TextField& f) {
                        return f.text() + "|" + f.placeholder() + "|" + std::to_string(int(f.keyboardType())) + "|"
                            + std::to_string(f.isSecureTextEntry()) + "|" + std::to_string(int(f.returnKeyType())) + "|"
                            + std::to_string(int(f.borderStyle())) + "|" + std::to_string(int(f.textAlignment())) + "|"
                            + fontText(f.font()) + "|" + hex(f.textColor()) + "|"
                            + std::to_string(int(f.clearButtonMode())) + "|"
                            + std::to_string(int(f.autocapitalizationType())) + "|"
                            + std::to_string(int(f.autocorrectionType())) + "|" + f.accessibilityIdentifier();
                    });
                },
                "12|Amount|2|1|1|3|2|HelveticaNeue-Light 45|0000FF|1|1|1|amount" },
            { R"({"class":"TextView","properties":{"text":"Note","editable":false,"textColor":"#336699"}})",
                [](View& v) {
                    return as<TextView>(v, [](TextView& t) {
                        return t.text() + "|" + std::to_string(t.isEditable()) + "|" + hex(t.textColor());
                    });
                },
                "Note|0|336699" },
            { R"({"class":"Switch","properties":{"on":true,"onTintColor":"#FF9500"}})",
                [](View& v) {
                    return as<Switch>(
                        v, [](Switch& s) { return std::to_string(s.isOn()) + "|" + hex(s.onTintColor()); });
                },
                "1|FF9500" },
            // The index comes before the titles in the file's (alphabetical) order of keys.
            { R"({"class":"SegmentedControl","properties":{"selectedSegmentIndex":1,"segmentTitles":["Week","Month","Year"]}})",
                [](View& v) {
                    return as<SegmentedControl>(v, [](SegmentedControl& s) {
                        return std::to_string(s.numberOfSegments()) + "|" + s.titleForSegmentAtIndex(2) + "|"
                            + std::to_string(s.selectedSegmentIndex());
                    });
                },
                "3|Year|1" },
            // The current page comes before the number of pages in the file's order of keys.
            { R"({"class":"PageControl","properties":{"currentPage":2,"numberOfPages":4}})",
                [](View& v) {
                    return as<PageControl>(v, [](PageControl& p) {
                        return std::to_string(p.numberOfPages()) + "|" + std::to_string(p.currentPage());
                    });
                },
                "4|2" },
            { R"({"class":"TableView","properties":{"style":"insetGrouped","rowHeight":50,"separatorColor":"#123456",
              "backgroundColor":"#FFFFFF","tag":500,"scrollEnabled":false}})",
                [](View& v) {
                    return as<TableView>(v, [](TableView& t) {
                        return std::to_string(int(t.style())) + "|" + std::to_string(int(t.rowHeight())) + "|"
                            + hex(t.separatorColor()) + "|" + hex(t.backgroundColor()) + "|" + std::to_string(t.tag())
                            + "|" + std::to_string(t.isScrollEnabled());
                    });
                },
                "2|50|123456|FFFFFF|500|0" },
            { R"({"class":"SearchBar","properties":{"placeholder":"Search","barTintColor":"#222222"}})",
                [](View& v) {
                    return as<SearchBar>(v, [](SearchBar& s) {
                        return s.placeholder() + "|" + hex(s.barTintColor().value_or(Color::clear()));
                    });
                },
                "Search|222222" },
            { R"({"class":"ActivityIndicatorView","properties":{"style":"whiteLarge","hidesWhenStopped":false}})",
                [](View& v) {
                    return as<ActivityIndicatorView>(v, [](ActivityIndicatorView& a) {
                        return std::to_string(int(a.style())) + "|" + std::to_string(a.hidesWhenStopped());
                    });
                },
                "2|0" },
            { R"({"class":"DatePicker","properties":{"datePickerMode":"date"}})",
                [](View& v) {
                    return as<DatePicker>(v, [](DatePicker& d) { return std::to_string(int(d.datePickerMode())); });
                },
                "1" },
            { R"({"class":"View","properties":{"cornerRadius":8,"borderWidth":1,"borderColor":"#000000","hidden":true,
              "userInteractionEnabled":false}})",
                [](View& v) {
                    return std::to_string(int(v.layer().cornerRadius())) + "|"
                        + std::to_string(int(v.layer().borderWidth())) + "|" + std::to_string(v.isHidden()) + "|"
                        + std::to_string(v.isUserInteractionEnabled());
                },
                "8|1|1|0" },
        };
        for (const auto& c : cases) {
            base::Status status;
            auto view = loadObject(c.object, &status);
            ASSERT_TRUE(view) << status.message();
            EXPECT_EQ(c.describe(*view), c.expected) << c.object;
        }
    }

    TEST(InterfaceFile, EveryToolkitClassCanBeMadeByName)
    {
        const struct {
            const char* name;
            std::function<bool(View&)> isA;
        } classes[] = {
            { "Label", [](View& v) { return dynamic_cast<Label*>(&v) != nullptr; } },
            { "Button", [](View& v) { return dynamic_cast<Button*>(&v) != nullptr; } },
            { "ImageView", [](View& v) { return dynamic_cast<ImageView*>(&v) != nullptr; } },
            { "TextField", [](View& v) { return dynamic_cast<TextField*>(&v) != nullptr; } },
            { "TextView", [](View& v) { return dynamic_cast<TextView*>(&v) != nullptr; } },
            { "Switch", [](View& v) { return dynamic_cast<Switch*>(&v) != nullptr; } },
            { "SegmentedControl", [](View& v) { return dynamic_cast<SegmentedControl*>(&v) != nullptr; } },
            { "ScrollView", [](View& v) { return dynamic_cast<ScrollView*>(&v) != nullptr; } },
            { "TableView", [](View& v) { return dynamic_cast<TableView*>(&v) != nullptr; } },
            { "CollectionView", [](View& v) { return dynamic_cast<CollectionView*>(&v) != nullptr; } },
            { "PickerView", [](View& v) { return dynamic_cast<PickerView*>(&v) != nullptr; } },
            { "DatePicker", [](View& v) { return dynamic_cast<DatePicker*>(&v) != nullptr; } },
            { "SearchBar", [](View& v) { return dynamic_cast<SearchBar*>(&v) != nullptr; } },
            { "ActivityIndicatorView", [](View& v) { return dynamic_cast<ActivityIndicatorView*>(&v) != nullptr; } },
            { "PageControl", [](View& v) { return dynamic_cast<PageControl*>(&v) != nullptr; } },
            { "Toolbar", [](View& v) { return dynamic_cast<Toolbar*>(&v) != nullptr; } },
            { "WebView", [](View& v) { return dynamic_cast<WebView*>(&v) != nullptr; } },
        };
        for (const auto& c : classes) {
            base::Status status;
            auto view = loadObject(std::string(R"({"class":")") + c.name + R"(","frame":[1,2,30,40]})", &status);
            ASSERT_TRUE(view) << c.name << ": " << status.message();
            EXPECT_TRUE(c.isA(*view)) << c.name;
            EXPECT_EQ(view->frame(), Rect(1, 2, 30, 40)) << c.name;
        }
    }

    TEST(InterfaceFile, RefusesPropertiesTheClassLacksAndValuesItCannotTake)
    {
        const struct {
            const char* object;
            const char* reason;
        } cases[] = {
            { R"({"class":"ImageView","properties":{"text":"x"}})", "\"text\" does not apply" },
            { R"({"class":"View","properties":{"placeholder":"x"}})", "\"placeholder\" does not apply" },
            { R"({"class":"Label","properties":{"font":{"name":"NoSuchFont","size":12}}})",
                "wrong value for the property \"font\"" },
            { R"({"class":"Label","properties":{"font":{"name":"Avenir-Book"}}})",
                "wrong value for the property \"font\"" },
            { R"({"class":"ImageView","properties":{"image":"no_such_image"}})",
                "wrong value for the property \"image\"" },
            { R"({"class":"Label","properties":{"textAlignment":"middle"}})",
                "wrong value for the property \"textAlignment\"" },
            { R"({"class":"Label","properties":{"numberOfLines":"2"}})",
                "wrong value for the property \"numberOfLines\"" },
            { R"({"class":"Button","properties":{"title":{"pressed":"x"}}})",
                "wrong value for the property \"title\"" },
            { R"({"class":"TextField","properties":{"keyboardType":"numbers"}})",
                "wrong value for the property \"keyboardType\"" },
            { R"({"class":"View","properties":{"backgroundColor":"blue"}})",
                "wrong value for the property \"backgroundColor\"" },
        };
        for (const auto& c : cases) {
            base::Status status;
            EXPECT_FALSE(loadObject(c.object, &status)) << c.object;
            EXPECT_NE(status.message().find(c.reason), std::string::npos) << status.message();
        }
    }

    std::string repeated(std::string_view part, int times)
    {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += part;
        return text;
    }

    // Views nested `levels` deep, each the only subview of the one before.
    std::string nestedViews(int levels)
    {
        return repeated(R"({"class":"View","subviews":[)", levels - 1) + R"({"class":"View"})"
            + repeated("]}", levels - 1);
    }

    // A file nested thousands of levels deep used to crash the loader by running out of stack; one
    // of many megabytes was read whole. Both are refused with the reason, naming the file.
    TEST(InterfaceFile, RefusesFilesNestedTooDeepOrTooLarge)
    {
        const struct {
            const char* name;
            std::string object;
            const char* reason; // nullptr: loads
        } cases[] = {
            { "views 80 deep", nestedViews(80), nullptr },
            { "views 7000 deep", nestedViews(7000), "nested deeper than 256 levels" },
            { "arrays 100000 deep in a property",
                R"({"class":"View","properties":{"tag":)" + repeated("[", 100000) + repeated("]", 100000) + "}}",
                "nested deeper than 256 levels" },
            { "brackets inside a text do not count",
                R"({"class":"Label","properties":{"text":")" + repeated("[{", 5000) + R"(\"]}"}})", nullptr },
            { "one object padded to 5 MiB",
                R"({"class":"View","properties":{"accessibilityLabel":")" + std::string(5 * 1024 * 1024, 'x') + "\"}}",
                "is larger than 4096 KiB" },
        };
        for (const auto& c : cases) {
            base::Status status;
            auto view = loadObject(c.object, &status);
            if (!c.reason) {
                EXPECT_TRUE(view) << c.name << ": " << status.message();
                continue;
            }
            EXPECT_FALSE(view) << c.name;
            EXPECT_NE(status.message().find(c.reason), std::string::npos) << c.name << ": " << status.message();
            EXPECT_NE(status.message().find("Object.json"), std::string::npos) << c.name << ": " << status.message();
        }
        // The deepest view of the accepted file really is 80 levels down.
        auto top = loadObject(nestedViews(80));
        ASSERT_TRUE(top);
        int depth = 1;
        for (View* view = top.get(); !view->subviews().empty(); view = view->subviews().front().get())
            ++depth;
        EXPECT_EQ(depth, 80);
    }

    // The check of a folder: each file is loaded with a fresh owner of the class it names.
    TEST(InterfaceFile, CheckFolderLoadsEachFileWithARegisteredOwner)
    {
        auto folder = base::testing::testHome() / "interfaces";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(kSamples / "SampleSheet.json", folder / "SampleSheet.json");
        EXPECT_FALSE(InterfaceFile::checkFile(folder / "SampleSheet.json").isOk()) << "no owner registered yet";

        int made = 0;
        InterfaceFile::registerOwner("SampleSheet", [&made] {
            ++made;
            return std::make_shared<SampleSheet>();
        });
        EXPECT_TRUE(InterfaceFile::hasOwner("SampleSheet"));
        auto good = InterfaceFile::checkFile(folder / "SampleSheet.json");
        EXPECT_TRUE(good.isOk()) << good.message();
        EXPECT_EQ(made, 1);

        std::ofstream(folder / "Unowned.json") << R"({"owner":"Unowned","objects":[]})";
        std::ofstream(folder / "Misnamed.json") << R"({"owner":"SampleSheet","objects":[]})";
        // Registered and named rightly, but the file leaves the owner's outlets unconnected.
        std::filesystem::create_directories(folder / "more");
        std::ofstream(folder / "more" / "SampleSheet.json") << R"({"owner":"SampleSheet","objects":[]})";
        std::ofstream(folder / "notes.txt") << "not an interface file";

        auto status = InterfaceFile::checkFolder(folder);
        EXPECT_FALSE(status.isOk());
        EXPECT_EQ(status.message(),
            "Interface file \"Misnamed.json\": its owner \"SampleSheet\" is not named like the file\n"
            "Interface file \"Unowned.json\": no owner of class \"Unowned\" is registered");
        auto unconnected = InterfaceFile::checkFolder(folder / "more");
        EXPECT_NE(unconnected.message().find("is not connected"), std::string::npos) << unconnected.message();
        EXPECT_FALSE(InterfaceFile::checkFolder(folder / "missing").isOk());
    }

} // namespace
} // namespace ui
