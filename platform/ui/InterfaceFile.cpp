#include "platform/ui/InterfaceFile.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/base/NoDestructor.h"
#include "platform/base/Paths.h"
#include "platform/base/Value.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/detail/InterfaceClasses.h"

namespace ui {

namespace {

    std::map<std::string, detail::InterfaceClassFactory, std::less<>>& classes()
    {
        static base::NoDestructor<std::map<std::string, detail::InterfaceClassFactory, std::less<>>> table(
            detail::builtInInterfaceClasses());
        return *table;
    }

    std::map<std::string, InterfaceFile::OwnerFactory, std::less<>>& owners()
    {
        static base::NoDestructor<std::map<std::string, InterfaceFile::OwnerFactory, std::less<>>> table;
        return *table;
    }

    const std::map<std::string_view, ControlEvents> kEvents = {
        { "touchDown", ControlEvents::TouchDown },
        { "touchUpInside", ControlEvents::TouchUpInside },
        { "valueChanged", ControlEvents::ValueChanged },
        { "primaryActionTriggered", ControlEvents::PrimaryActionTriggered },
        { "editingChanged", ControlEvents::EditingChanged },
        { "editingDidEnd", ControlEvents::EditingDidEnd },
    };

    struct Loader {
        std::string file;
        InterfaceOwner& owner;
        std::set<std::string> boundOutlets;

        base::Status fail(const std::string& what) const
        {
            return base::Status::other("Interface file \"" + file + "\": " + what);
        }

        base::Status build(const base::Value& object, std::shared_ptr<View>& made)
        {
            const std::string* className = object.member("class") ? object.member("class")->text() : nullptr;
            if (!className)
                return fail("an object has no class");
            auto factory = classes().find(*className);
            if (factory == classes().end())
                return fail("unknown class \"" + *className + "\"");
            Rect frame;
            if (const auto* values = object.member("frame") ? object.member("frame")->array() : nullptr) {
                if (values->size() != 4)
                    return fail("a frame needs four numbers");
                double parts[4];
                for (int i = 0; i < 4; ++i)
                    parts[i] = (*values)[std::size_t(i)].toDouble().value_or(0);
                frame = Rect(parts[0], parts[1], parts[2], parts[3]);
            }
            const auto* properties = object.member("properties") ? object.member("properties")->dictionary() : nullptr;
            made = factory->second(frame, properties);
            if (properties) {
                if (auto problem = detail::applyInterfaceProperties(*made, *properties); !problem.empty())
                    return fail(*className + ": " + problem);
            }
            if (const auto* outlet = object.member("outlet") ? object.member("outlet")->text() : nullptr) {
                if (!owner.hasOutlet(*outlet))
                    return fail("the owner has no outlet \"" + *outlet + "\"");
                if (!owner.bindOutlet(*outlet, made))
                    return fail("the outlet \"" + *outlet + "\" cannot hold a " + *className);
                boundOutlets.insert(*outlet);
            }
            if (const auto* actions = object.member("actions") ? object.member("actions")->array() : nullptr) {
                auto* control = dynamic_cast<Control*>(made.get());
                if (!control)
                    return fail("a " + *className + " sends no actions");
                for (const auto& entry : *actions) {
                    const std::string* event = entry.member("event") ? entry.member("event")->text() : nullptr;
                    const std::string* name = entry.member("action") ? entry.member("action")->text() : nullptr;
                    auto events = event ? kEvents.find(*event) : kEvents.end();
                    if (events == kEvents.end())
                        return fail("unknown control event \"" + (event ? *event : std::string()) + "\"");
                    const Control::Action* action = name ? owner.actionFor(*name) : nullptr;
                    if (!action)
                        return fail("the owner has no action \"" + (name ? *name : std::string()) + "\"");
                    control->addAction(*action, events->second);
                }
            }
            if (const auto* subviews = object.member("subviews") ? object.member("subviews")->array() : nullptr) {
                // A cell's subviews are its content, which slides and stretches with the content view.
                auto* cell = dynamic_cast<TableViewCell*>(made.get());
                View& parent = cell ? cell->contentView() : *made;
                for (const auto& child : *subviews) {
                    std::shared_ptr<View> subview;
                    if (auto status = build(child, subview); !status)
                        return status;
                    parent.addSubview(subview);
                }
            }
            return base::Status::ok();
        }
    };

    // Reads an interface file as JSON. A file beyond the size bound is refused before it is read,
    // one beyond the nesting bound by the reader; the loader goes down one level per nesting.
    base::Status readJSON(const std::filesystem::path& path, std::optional<base::Value>& root)
    {
        std::error_code error;
        auto size = std::filesystem::file_size(path, error);
        if (error)
            return base::Status::systemError("cannot be read", error);
        if (size > InterfaceFile::kMaximumFileSize)
            return base::Status::other("is larger than " + std::to_string(InterfaceFile::kMaximumFileSize / 1024)
                + " KiB (" + std::to_string(size) + " bytes)");
        std::ifstream input(path, std::ios::binary);
        if (!input)
            return base::Status::other("cannot be read");
        std::stringstream text;
        text << input.rdbuf();
        std::string problem;
        root = base::Value::fromJSON(
            text.str(), { InterfaceFile::kMaximumFileSize, std::size_t(InterfaceFile::kMaximumNesting) }, &problem);
        if (!root)
            return base::Status::other("cannot be read as JSON: " + problem);
        return base::Status::ok();
    }

} // namespace

std::vector<std::string> InterfaceOwner::outletNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, binder] : outlets_)
        names.push_back(name);
    return names;
}

std::vector<std::string> InterfaceOwner::actionNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, action] : actions_)
        names.push_back(name);
    return names;
}

void InterfaceFile::registerClass(std::string name, Factory factory)
{
    classes()[std::move(name)]
        = [factory = std::move(factory)](const Rect& frame, const base::Value::Dictionary*) { return factory(frame); };
}

void InterfaceFile::registerOwner(std::string className, OwnerFactory factory)
{
    owners()[std::move(className)] = std::move(factory);
}

bool InterfaceFile::hasOwner(std::string_view className)
{
    return owners().contains(className);
}

std::filesystem::path InterfaceFile::folder()
{
    return base::Paths::resources() / "interfaces";
}

base::Status InterfaceFile::load(std::string_view className, InterfaceOwner& owner, Contents& contents)
{
    return loadFile(folder() / (std::string(className) + ".json"), owner, contents);
}

base::Status InterfaceFile::loadFile(const std::filesystem::path& path, InterfaceOwner& owner, Contents& contents)
{
    Loader loader { path.filename().string(), owner, {} };
    std::optional<base::Value> root;
    if (auto status = readJSON(path, root); !status)
        return status.withPrefix("Interface file \"" + loader.file + "\": ");
    const auto* objects = root->member("objects") ? root->member("objects")->array() : nullptr;
    if (!objects)
        return loader.fail("has no \"objects\" list");
    Contents loaded;
    for (const auto& object : *objects) {
        std::shared_ptr<View> made;
        if (auto status = loader.build(object, made); !status)
            return status;
        loaded.topLevelObjects.push_back(std::move(made));
    }
    for (const auto& name : owner.outletNames()) {
        if (!loader.boundOutlets.contains(name))
            return loader.fail("the outlet \"" + name + "\" is not connected");
    }
    contents = std::move(loaded);
    return base::Status::ok();
}

std::string InterfaceFile::ownerClassOf(const std::filesystem::path& path)
{
    std::optional<base::Value> root;
    if (!readJSON(path, root))
        return {};
    const auto* owner = root->member("owner") ? root->member("owner")->text() : nullptr;
    return owner ? *owner : std::string();
}

base::Status InterfaceFile::checkFile(const std::filesystem::path& path)
{
    const std::string file = path.filename().string();
    const std::string owner = ownerClassOf(path);
    if (owner.empty())
        return base::Status::other("Interface file \"" + file + "\": names no owner");
    if (owner != path.stem().string())
        return base::Status::other(
            "Interface file \"" + file + "\": its owner \"" + owner + "\" is not named like the file");
    auto factory = owners().find(owner);
    if (factory == owners().end())
        return base::Status::other(
            "Interface file \"" + file + "\": no owner of class \"" + owner + "\" is registered");
    auto made = factory->second();
    if (!made)
        return base::Status::other("Interface file \"" + file + "\": its owner \"" + owner + "\" could not be made");
    Contents contents;
    return loadFile(path, *made, contents);
}

base::Status InterfaceFile::checkFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    if (error)
        return base::Status::systemError("Interface folder \"" + folder.string() + "\" cannot be read", error);
    std::sort(files.begin(), files.end());
    std::string problems;
    for (const auto& path : files) {
        if (auto status = checkFile(path); !status)
            problems += (problems.empty() ? "" : "\n") + status.message();
    }
    return problems.empty() ? base::Status::ok() : base::Status::other(problems);
}

} // namespace ui
