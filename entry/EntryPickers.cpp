#include "entry/EntryPickers.h"

namespace {

std::shared_ptr<EntryPickerOpener>& installed()
{
    static std::shared_ptr<EntryPickerOpener> opener;
    return opener;
}

} // namespace

void EntryPickerOpener::openAccountPopup(
    ui::View&, const ui::Rect&, const std::shared_ptr<AccountRecord>&, AccountAnswer)
{
}

void EntryPickerOpener::openRepeatTypePopup(ui::View&, const ui::Rect&, const std::string&, base::Date, TextAnswer) { }

void EntryPickerOpener::openCategoryPopup(ui::View&, const std::string&, bool, CategoryAnswer) { }

void EntryPickerOpener::pushAccountList(ui::NavigationController&, const std::shared_ptr<AccountRecord>&, AccountAnswer)
{
}

void EntryPickerOpener::pushRepeatTypeList(ui::NavigationController&, const std::string&, base::Date, TextAnswer) { }

void EntryPickerOpener::pushRecurringEndDate(
    ui::NavigationController&, base::Date, std::optional<base::Date>, EndDateAnswer)
{
}

void EntryPickerOpener::pushCategoryList(ui::NavigationController&, const std::string&, bool, TextAnswer) { }

EntryPickerOpener& EntryPickers::get()
{
    static EntryPickerOpener nothing;
    auto& opener = installed();
    return opener ? *opener : nothing;
}

void EntryPickers::set(std::shared_ptr<EntryPickerOpener> opener)
{
    installed() = std::move(opener);
}
