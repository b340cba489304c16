#include "entry/screens/popups/EntryPickers.h"

#include "platform/base/NoDestructor.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "entry/screens/category/SelectAllCategoriesView.h"
#include "interface/RelayHolder.h"
#include "interface/categories/SelectExpCatViewController.h"
#include "interface/categories/SelectIncCatViewController.h"

namespace {

// Hands a category picker's answer to the form's callback.
class CategoryRelay : public SelectAllCategoryDelegate,
                      public SelectExpCatViewDelegate,
                      public SelectIncCatViewDelegate {
public:
    explicit CategoryRelay(EntryPickerOpener::CategoryAnswer answer)
        : answer_(std::move(answer))
    {
    }
    void didSelectCategory(const std::string& category, std::int64_t iconIdx) override
    {
        if (answer_)
            answer_(category, iconIdx);
    }
    void expenseCategoryDidSelected(const std::string& category) override { didSelectCategory(category, 0); }
    void incomeCategoryDidSelected(const std::string& category) override { didSelectCategory(category, 0); }

private:
    EntryPickerOpener::CategoryAnswer answer_;
};

std::shared_ptr<EntryPickerOpener>& installed()
{
    static base::NoDestructor<std::shared_ptr<EntryPickerOpener>> opener;
    return *opener;
}

} // namespace

void EntryPickerOpener::openAccountPopup(
    ui::View&, const ui::Rect&, const std::shared_ptr<AccountRecord>&, AccountAnswer)
{
}

void EntryPickerOpener::openRepeatTypePopup(ui::View&, const ui::Rect&, RepeatType, base::Date, RepeatTypeAnswer) { }

void EntryPickerOpener::openCategoryPopup(
    ui::View& host, const std::string& category, bool isExpense, CategoryAnswer answer)
{
    auto picker = SelectAllCategoriesView::create(host.bounds(), category, isExpense);
    auto relay = std::make_shared<CategoryRelay>(std::move(answer));
    picker->setDelegate_(std::static_pointer_cast<SelectAllCategoryDelegate>(relay));
    RelayHolder::keepWith(*picker, relay);
    picker->setClipsToBounds(true);
    ui::presentOverlay(host, picker);
}

void EntryPickerOpener::pushAccountList(ui::NavigationController&, const std::shared_ptr<AccountRecord>&, AccountAnswer)
{
}

void EntryPickerOpener::pushRepeatTypeList(ui::NavigationController&, RepeatType, base::Date, RepeatTypeAnswer) { }

void EntryPickerOpener::pushRecurringEndDate(
    ui::NavigationController&, base::Date, std::optional<base::Date>, EndDateAnswer)
{
}

void EntryPickerOpener::pushCategoryList(
    ui::NavigationController& navigation, const std::string& category, bool isExpense, TextAnswer answer)
{
    auto relay = std::make_shared<CategoryRelay>([answer](const std::string& name, std::int64_t) {
        if (answer)
            answer(name);
    });
    std::shared_ptr<ui::ViewController> list;
    if (isExpense) {
        auto expenses = std::make_shared<SelectExpCatViewController>();
        expenses->setDelegate(std::static_pointer_cast<SelectExpCatViewDelegate>(relay));
        expenses->setSelectedIncCat_(category);
        list = expenses;
    } else {
        auto incomes = std::make_shared<SelectIncCatViewController>();
        incomes->setDelegate(std::static_pointer_cast<SelectIncCatViewDelegate>(relay));
        incomes->setSelectedIncCat_(category);
        list = incomes;
    }
    RelayHolder::keepWith(*list->view(), relay);
    navigation.pushViewController(list, true);
}

EntryPickerOpener& EntryPickers::instance()
{
    static base::NoDestructor<EntryPickerOpener> nothing;
    auto& opener = installed();
    return opener ? *opener : *nothing;
}

void EntryPickers::setInstance(std::shared_ptr<EntryPickerOpener> opener)
{
    installed() = std::move(opener);
}
