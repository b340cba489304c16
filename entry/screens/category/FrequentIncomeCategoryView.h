#pragma once

#include <memory>
#include <string>

#include "entry/screens/category/FrequentCategoryView.h"
#include "entry/screens/category/FrequentIncomeCategoryViewDelegate.h"

// Nothing in the app opens this popup; it is built and tested for a host that wants it.
// The frequent income categories popup (see FrequentCategoryView). A host makes it with
// create(), sets the delegate and adds it to a view; it removes itself when it closes.
class FrequentIncomeCategoryView : public FrequentCategoryView {
public:
    static std::shared_ptr<FrequentIncomeCategoryView> create(
        const ui::Rect& frame, const std::string& selectedCategory, bool isExpense = false);

    void setFrequentDelegate_(std::weak_ptr<FrequentIncomeCategoryViewDelegate> delegate)
    {
        frequentDelegate_ = std::move(delegate);
    }

    FrequentIncomeCategoryView(const ui::Rect& frame, const std::string& selectedCategory, bool isExpense);

protected:
    void tellSelection(const std::string& name, std::int64_t iconIdx) override;
    void tellAllCategories() override;

private:
    std::weak_ptr<FrequentIncomeCategoryViewDelegate> frequentDelegate_;
};
