#include "platform/ui/InterfaceFile.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/base/Paths.h"
#include "platform/base/Value.h"

namespace ui {

namespace {

using Value = base::Value;

std::map<std::string, InterfaceFile::Factory, std::less<>>& classes()
{
    static auto* table = new std::map<std::string, InterfaceFile::Factory, std::less<>> {
        {"View", [](const Rect& frame) { return std::make_shared<View>(frame); }},
        {"Control", [](const Rect& frame) { return std::make_shared<Control>(frame); }},
    };
    return *table;
}

const std::map<std::string_view, ControlEvents> kEvents = {
    {"touchDown", ControlEvents::TouchDown},
    {"touchUpInside", ControlEvents::TouchUpInside},
    {"valueChanged", ControlEvents::ValueChanged},
    {"primaryActionTriggered", ControlEvents::PrimaryActionTriggered},
    {"editingChanged", ControlEvents::EditingChanged},
    {"editingDidEnd", ControlEvents::EditingDidEnd},
};

struct Loader {
    std::string file;
    InterfaceOwner& owner;
    std::set<std::string> boundOutlets;

    base::Status fail(const std::string& what) const
    {
        return base::Status::error("Interface file \"" + file + "\": " + what);
    }

    base::Status setProperty(View& view, const std::string& key, const Value& value) const
    {
        auto number = value.toDouble();
        auto flag = value.toBool();
        const std::string* text = value.text();
        auto colour = text ? Color::fromHex(*text) : std::nullopt;
        if (key == "backgroundColor" && colour)
            view.setBackgroundColor(*colour);
        else if (key == "tintColor" && colour)
            view.setTintColor(colour);
        else if (key == "alpha" && number)
            view.setAlpha(*number);
        else if (key == "hidden" && flag)
            view.setHidden(*flag);
        else if (key == "tag" && value.toInteger())
            view.setTag(int(*value.toInteger()));
        else if (key == "clipsToBounds" && flag)
            view.setClipsToBounds(*flag);
        else if (key == "userInteractionEnabled" && flag)
            view.setUserInteractionEnabled(*flag);
        else if (key == "cornerRadius" && number)
            view.layer().setCornerRadius(*number);
        else if (key == "accessibilityIdentifier" && text)
            view.setAccessibilityIdentifier(*text);
        else if (key == "accessibilityLabel" && text)
            view.setAccessibilityLabel(*text);
        else
            return fail("unknown property or wrong value \"" + key + "\"");
        return base::Status::ok();
    }

    base::Status build(const Value& object, std::shared_ptr<View>& made)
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
        made = factory->second(frame);
        if (const auto* properties = object.member("properties") ? object.member("properties")->dictionary() : nullptr) {
            for (const auto& [key, value] : *properties) {
                if (auto status = setProperty(*made, key, value); !status)
                    return status;
            }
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
            for (const auto& child : *subviews) {
                std::shared_ptr<View> subview;
                if (auto status = build(child, subview); !status)
                    return status;
                made->addSubview(subview);
            }
        }
        return base::Status::ok();
    }
};

std::optional<Value> readJSON(const std::filesystem::path& path)
{
    std::ifstream input(path);
    if (!input)
        return std::nullopt;
    std::stringstream text;
    text << input.rdbuf();
    return Value::fromJSON(text.str());
}

}  // namespace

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

void InterfaceFile::registerClass(std::string name, Factory factory) { classes()[std::move(name)] = std::move(factory); }

std::filesystem::path InterfaceFile::folder() { return base::Paths::resources() / "interfaces"; }

base::Status InterfaceFile::load(std::string_view className, InterfaceOwner& owner, Contents& contents)
{
    return loadFile(folder() / (std::string(className) + ".json"), owner, contents);
}

base::Status InterfaceFile::loadFile(const std::filesystem::path& path, InterfaceOwner& owner, Contents& contents)
{
    Loader loader {path.filename().string(), owner, {}};
    auto root = readJSON(path);
    if (!root)
        return loader.fail("cannot be read as JSON");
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
    auto root = readJSON(path);
    const auto* owner = root && root->member("owner") ? root->member("owner")->text() : nullptr;
    return owner ? *owner : std::string();
}

}  // namespace ui
