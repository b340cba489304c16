#pragma once

// Told what the category edit popup changed in the store.
class EditCategoryViewDelegate {
public:
    virtual ~EditCategoryViewDelegate() = default;
    virtual void didUpdateCategory() = 0;
    virtual void didDeleteCategory() { }
};
