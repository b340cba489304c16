#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Image;
}

// The pictures of one kind of category, by icon index. Categories, their use counters and the
// report rows store a 1-based index into this table, so the order of the names is stored data
// and never changes: a name without a picture keeps its place and shows a placeholder (and says
// so once in the log). Index 0 means "no icon chosen" and shows the table's "others" picture.
// The images are template images, tinted by the view that shows them.
//
// The names are fixed when the table is made (any thread); the images are made on first use,
// on the main thread (named images are main-thread only).
class CategoryIconTable {
public:
    CategoryIconTable(std::vector<std::string_view> names, std::int64_t othersIndex);

    // The images in index order (position p holds index p + 1).
    const std::vector<std::shared_ptr<ui::Image>>& getIconsArr() const;
    // The image of a 1-based index; 0 gives the "others" picture; nothing outside the table.
    std::shared_ptr<ui::Image> getImageFrom(std::int64_t index) const;
    // The image name of a 1-based index (0: the "others" name); empty outside the table.
    std::string_view imageNameFrom(std::int64_t index) const;
    std::size_t count() const { return names_.size(); }
    std::int64_t othersIndex() const { return othersIndex_; }
    // Whether the name at this index has a picture of its own (not the placeholder).
    bool hasPicture(std::int64_t index) const;

    // The income names (1 to 9), the expense names (1 to 26) and the common list both share.
    static std::span<const std::string_view> incomeOwnNames();
    static std::span<const std::string_view> expenseOwnNames();
    static std::span<const std::string_view> commonNames();

private:
    void load() const;

    const std::vector<std::string_view> names_;
    const std::int64_t othersIndex_;
    mutable std::once_flag loaded_;
    mutable std::vector<std::shared_ptr<ui::Image>> images_;
    mutable std::vector<bool> pictured_;
};
