#include "platform/base/Localization.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Paths.h"
#include "platform/base/Value.h"

namespace base {

namespace {

    struct Table {
        std::filesystem::path folder; // the resources folder it was read from
        std::map<std::string, std::string, std::less<>> texts;
    };

    Table readTable(const std::filesystem::path& folder)
    {
        Table table { folder, {} };
        auto path = folder / "Localizable.json";
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return table; // no table: every text stays English
        std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto parsed = Value::fromJSON(contents);
        if (!parsed || !parsed->dictionary()) {
            log("The text table " + path.string() + " is not a JSON object; texts stay in English");
            return table;
        }
        for (const auto& [english, shown] : *parsed->dictionary()) {
            if (shown.text())
                table.texts.emplace(english, *shown.text());
            else
                log("The text table " + path.string() + " gives no text for \"" + english + "\"");
        }
        return table;
    }

} // namespace

std::string L(std::string_view english)
{
    // Never destroyed: texts may be needed while the program exits.
    static base::NoDestructor<std::mutex> mutex;
    static Table* table = nullptr; // guarded by mutex

    auto folder = Paths::resources();
    std::lock_guard lock(*mutex);
    if (!table || table->folder != folder) {
        delete table;
        table = new Table(readTable(folder));
    }
    auto found = table->texts.find(english);
    return found == table->texts.end() ? std::string(english) : found->second;
}

std::string L(std::string_view english, std::initializer_list<std::string_view> values)
{
    return filled(L(english), values);
}

std::string filled(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string result;
    result.reserve(text.size());
    std::size_t nextInTurn = 0; // the value the next "%@" takes
    std::size_t at = 0;
    while (at < text.size()) {
        const auto mark = text.find('%', at);
        if (mark == std::string_view::npos || mark + 1 == text.size()) {
            result.append(text.substr(at));
            break;
        }
        result.append(text.substr(at, mark - at));
        const char kind = text[mark + 1];
        std::size_t index = values.size(); // none
        if (kind == '@')
            index = nextInTurn++;
        else if (kind >= '1' && kind <= '9')
            index = std::size_t(kind - '1');
        if (index >= values.size()) {
            result.push_back('%'); // not a placeholder, or one without a value: kept as it stands
            at = mark + 1;
            continue;
        }
        result.append(values.begin()[index]);
        at = mark + 2;
    }
    return result;
}

} // namespace base
