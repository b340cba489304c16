#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/NoDestructor.h"

#include "interface/CategoryIconTable.h"

// The icon table of income categories: 63 pictures, the 9 income ones ("i_contract" ...
// "i_others") then the 54 common ones; index 0 and index 9 show "i_others". Shared; made once,
// from any thread; images on the main thread (see CategoryIconTable).
class IncomeCategoryIconContainer {
public:
    static IncomeCategoryIconContainer& instance();

    const std::vector<std::shared_ptr<ui::Image>>& getIconsArr() const { return table_.getIconsArr(); }
    std::shared_ptr<ui::Image> getImageFrom(std::int64_t index) const { return table_.getImageFrom(index); }
    const CategoryIconTable& table() const { return table_; }

private:
    friend class base::NoDestructor<IncomeCategoryIconContainer>; // made once, by instance()
    IncomeCategoryIconContainer();
    CategoryIconTable table_;
};
