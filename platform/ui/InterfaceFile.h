#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"
#include "platform/ui/Control.h"

namespace ui {

// What an interface file binds to: the object that loads it. An owner registers its outlets (a
// field that receives a view of the file) and its actions (a handler a control of the file calls)
// by name, usually in its constructor:
//
//   registerOutlet("popupView_", popupView_);
//   registerAction("doneButtonTapped", [this](ui::Control& sender) { doneButtonTapped(sender); });
//
// Outlet fields are std::shared_ptr or std::weak_ptr of a view class; a view of another class
// fails the load. Main thread only.
class InterfaceOwner {
public:
    virtual ~InterfaceOwner() = default;

    template <typename T> void registerOutlet(std::string name, std::shared_ptr<T>& field)
    {
        outlets_[std::move(name)] = [&field](const std::shared_ptr<View>& view) {
            auto typed = std::dynamic_pointer_cast<T>(view);
            if (typed)
                field = typed;
            return typed != nullptr;
        };
    }
    template <typename T> void registerOutlet(std::string name, std::weak_ptr<T>& field)
    {
        outlets_[std::move(name)] = [&field](const std::shared_ptr<View>& view) {
            auto typed = std::dynamic_pointer_cast<T>(view);
            if (typed)
                field = typed;
            return typed != nullptr;
        };
    }
    void registerAction(std::string name, Control::Action action) { actions_[std::move(name)] = std::move(action); }

    std::vector<std::string> outletNames() const;
    std::vector<std::string> actionNames() const;
    bool hasOutlet(std::string_view name) const { return outlets_.find(name) != outlets_.end(); }
    // Stores `view` in the outlet; false when there is no such outlet or the view's class does not fit.
    bool bindOutlet(std::string_view name, const std::shared_ptr<View>& view) const
    {
        auto found = outlets_.find(name);
        return found != outlets_.end() && found->second(view);
    }
    // The handler registered as `name`, or nullptr.
    const Control::Action* actionFor(std::string_view name) const
    {
        auto found = actions_.find(name);
        return found == actions_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, std::function<bool(const std::shared_ptr<View>&)>, std::less<>> outlets_;
    std::map<std::string, Control::Action, std::less<>> actions_;
};

// Loads a view tree from a JSON interface file, resources/interfaces/<ClassName>.json:
//
//   { "owner": "SampleSheet",
//     "objects": [ { "class": "View", "frame": [0, 0, 375, 667], "outlet": "bgView_",
//                    "properties": { "backgroundColor": "#FFFFFF", "tag": 3 },
//                    "actions": [ { "event": "touchUpInside", "action": "doneButtonTapped" } ],
//                    "subviews": [ ... ] } ] }
//
// Classes are the toolkit's ("View", "Control", "Label", "Button", "TextField", "TableView", ...)
// and those registered with registerClass; properties and how their values are written are listed
// in InterfaceClasses.cpp (text, font, colours as hex, alignment, image names, titles per state,
// placeholder, keyboard type, tag, hidden, alpha, corner radius, ...). A view's "autoresizingMask"
// lists its flexible parts (["flexibleWidth", "flexibleLeftMargin"]), so that the view follows its
// superview from the width in the file to the width on screen. The subviews of a "TableViewCell"
// go into its content view.
// Loading fails, naming the file and the culprit, on an unknown class, property, outlet, action or
// event, a property the object's class lacks or a value it cannot take (an unknown font or image),
// and when an outlet of the owner is left unbound. Main thread only.
class InterfaceFile {
public:
    // Files larger than this, or nesting arrays and objects deeper than this, are refused before
    // they are parsed, with the reason. Real interface files are a few kilobytes and a few dozen
    // levels deep.
    static constexpr std::uintmax_t kMaximumFileSize = 4 * 1024 * 1024;
    static constexpr int kMaximumNesting = 256;

    using Factory = std::function<std::shared_ptr<View>(const Rect& frame)>;
    static void registerClass(std::string name, Factory factory);

    // Owners by class name, so that a program that links the app can check every file of the
    // folder with a fresh owner of the class the file names. The factory may return nullptr when
    // it cannot make one.
    using OwnerFactory = std::function<std::shared_ptr<InterfaceOwner>()>;
    static void registerOwner(std::string className, OwnerFactory factory);
    static bool hasOwner(std::string_view className);

    struct Contents {
        std::vector<std::shared_ptr<View>> topLevelObjects;
        // The last of the top-level objects (what loaders usually keep); nullptr when there are none.
        std::shared_ptr<View> lastTopLevelObject() const
        {
            return topLevelObjects.empty() ? nullptr : topLevelObjects.back();
        }
    };

    // Loads resources/interfaces/<className>.json with `owner`.
    [[nodiscard]] static base::Status load(std::string_view className, InterfaceOwner& owner, Contents& contents);
    [[nodiscard]] static base::Status loadFile(
        const std::filesystem::path& path, InterfaceOwner& owner, Contents& contents);

    // The folder of the app's interface files.
    static std::filesystem::path folder();
    // The owner class a file names ("owner"), or empty when it cannot be read.
    static std::string ownerClassOf(const std::filesystem::path& path);

    // Loads the file with a fresh owner made by the factory registered for the class it names.
    // Fails when the file names no owner or one not named like the file, when no owner of that
    // class is registered, and whenever the load would.
    [[nodiscard]] static base::Status checkFile(const std::filesystem::path& path);
    // checkFile for every .json file of `folder`, in name order; the error lists every failing file,
    // one a line.
    [[nodiscard]] static base::Status checkFolder(const std::filesystem::path& folder = InterfaceFile::folder());
};

} // namespace ui
