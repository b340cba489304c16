#include "interface/CategoryIconTable.h"

#include <array>

#include "platform/base/Log.h"
#include "platform/ui/Image.h"

namespace {

constexpr std::array<std::string_view, 9> kIncomeNames = { "i_contract", "i_freelance", "i_interest", "i_rental_income",
    "i_retirement_plan", "i_salary", "i_stock_options", "i_stocks", "i_others" };

constexpr std::array<std::string_view, 26> kExpenseNames = { "e_apparel", "e_breakfast", "e_coffee", "e_fuel",
    "e_grocery", "e_insurance", "e_lightening", "e_lunch", "e_medical", "e_mobile_bill", "e_flight", "e_vacation",
    "e_proj_mgmt", "e_shopping", "e_gift", "e_others", "e_home_improvements", "e_paint_brush", "e_paint_box", "e_vblog",
    "e_tree", "e_trolly", "e_email", "e_dental", "e_battery", "e_veggies" };

constexpr std::array<std::string_view, 54> kCommonNames = { "c_backpack", "c_blush", "c_book", "c_bus", "c_can_opener",
    "c_cloth_hanger", "c_corkscrew", "c_dental", "c_doctor", "c_flight", "c_flower", "c_garden", "c_glasses",
    "c_health", "c_knives", "c_lipstick", "c_mop", "c_ointment", "c_paper", "c_pencil", "c_pill", "c_plant", "c_plate",
    "c_pot", "c_ring", "c_syringe", "c_train", "c_vacation", "c_vaccum", "c_watch", "c_burgers", "c_pizza",
    "c_shawarma", "c_almondMilk", "c_biscuits", "c_bread", "c_butter", "c_cakes", "c_candy", "c_cheese", "c_curd",
    "c_eggs", "c_milkBottle", "c_snacks", "c_soyMilk", "c_yogurt", "c_frock", "c_nail", "c_pedicure", "c_salon",
    "c_sandals", "c_shoes", "c_sneakers", "c_spa" };

constexpr std::string_view kPlaceholder = "category_icon_placeholder";

std::shared_ptr<ui::Image> templateImage(std::string_view name)
{
    auto image = ui::Image::named(name);
    return image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
}

} // namespace

CategoryIconTable::CategoryIconTable(std::vector<std::string_view> names, std::int64_t othersIndex)
    : names_(std::move(names))
    , othersIndex_(othersIndex)
{
}

std::span<const std::string_view> CategoryIconTable::incomeOwnNames()
{
    return kIncomeNames;
}

std::span<const std::string_view> CategoryIconTable::expenseOwnNames()
{
    return kExpenseNames;
}

std::span<const std::string_view> CategoryIconTable::commonNames()
{
    return kCommonNames;
}

void CategoryIconTable::load() const
{
    std::call_once(loaded_, [this] {
        auto placeholder = templateImage(kPlaceholder);
        images_.reserve(names_.size());
        for (auto name : names_) {
            auto image = templateImage(name);
            pictured_.push_back(image != nullptr);
            if (!image)
                base::log(
                    "Category icon \"" + std::string(name) + "\" has no picture; a placeholder stands in its place");
            images_.push_back(image ? image : placeholder);
        }
    });
}

const std::vector<std::shared_ptr<ui::Image>>& CategoryIconTable::getIconsArr() const
{
    load();
    return images_;
}

std::string_view CategoryIconTable::imageNameFrom(std::int64_t index) const
{
    if (index == 0)
        index = othersIndex_;
    if (index < 1 || index > static_cast<std::int64_t>(names_.size()))
        return {};
    return names_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<ui::Image> CategoryIconTable::getImageFrom(std::int64_t index) const
{
    if (imageNameFrom(index).empty())
        return nullptr;
    load();
    if (index == 0)
        index = othersIndex_;
    return images_[static_cast<std::size_t>(index - 1)];
}

bool CategoryIconTable::hasPicture(std::int64_t index) const
{
    if (imageNameFrom(index).empty())
        return false;
    load();
    if (index == 0)
        index = othersIndex_;
    return pictured_[static_cast<std::size_t>(index - 1)];
}
