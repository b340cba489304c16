#include "backup/detail/TextRepair.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ValidText.h"

#include "backup/detail/BackupCheck.h"

namespace backup::detail {

namespace {

    // Notes keep their lines; names, categories, keys and stamps are one line.
    base::LineBreaks lineBreaksOf(std::string_view attribute)
    {
        return attribute == "comments" ? base::LineBreaks::Keep : base::LineBreaks::Drop;
    }

    // `text` made valid, or nothing when it is already.
    std::optional<std::string> repaired(std::string_view attribute, const std::string& text)
    {
        auto valid = base::validText(text, lineBreaksOf(attribute));
        if (!valid.changed)
            return std::nullopt;
        if (valid.text.size() > kMaxTextSize) {
            std::size_t end = kMaxTextSize;
            while (end > 0 && (static_cast<unsigned char>(valid.text[end]) & 0xC0) == 0x80)
                --end; // not inside a character
            valid.text.resize(end);
        }
        return std::move(valid.text);
    }

} // namespace

std::size_t repairTexts(data::Object& row)
{
    std::size_t changed = 0;
    for (const auto& attribute : row.entity().attributes()) {
        if (attribute.type != data::AttributeType::Text)
            continue;
        const auto value = row.valueForKey(attribute.name);
        const std::string* text = value.text();
        if (!text)
            continue;
        if (auto valid = repaired(attribute.name, *text)) {
            row.setValue(attribute.name, std::move(*valid));
            ++changed;
        }
    }
    return changed;
}

std::optional<data::ValueRows> repairedTexts(
    const data::Entity& entity, const data::ValueRows& rows, std::size_t& changed)
{
    // The text columns, by position.
    std::vector<std::pair<std::size_t, std::string_view>> texts;
    for (std::size_t column = 0; column < rows.columns.size(); ++column) {
        const int index = entity.attributeIndex(rows.columns[column]);
        if (index >= 0 && entity.attributes()[std::size_t(index)].type == data::AttributeType::Text)
            texts.emplace_back(column, rows.columns[column]);
    }
    std::optional<data::ValueRows> result;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const auto& [column, name] : texts) {
            const std::string* text = rows.at(row, column).text();
            if (!text)
                continue;
            auto valid = repaired(name, *text);
            if (!valid)
                continue;
            if (!result)
                result = rows;
            result->values[row * rows.columns.size() + column] = data::Value(std::move(*valid));
            ++changed;
        }
    }
    return result;
}

} // namespace backup::detail
