#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/NoDestructor.h"

#include "interface/CategoryIconTable.h"

// The icon table of expense categories: 81 pictures, the 26 expense ones ("e_apparel" ...
// "e_veggies"), the 54 common ones, then "c_utensils"; index 0 and index 16 show "e_others".
// Shared; made once, from any thread; images on the main thread (see CategoryIconTable).
class ExpenseCategoryIconContainer {
public:
    static ExpenseCategoryIconContainer& instance();

    const std::vector<std::shared_ptr<ui::Image>>& getIconsArr() const { return table_.getIconsArr(); }
    std::shared_ptr<ui::Image> getImageFrom(std::int64_t index) const { return table_.getImageFrom(index); }
    const CategoryIconTable& table() const { return table_; }

private:
    friend class base::NoDestructor<ExpenseCategoryIconContainer>; // made once, by instance()
    ExpenseCategoryIconContainer();
    CategoryIconTable table_;
};
