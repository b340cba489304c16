#include "recurring/screens/RecurringCategoryChooser.h"

namespace {

RecurringCategoryChooser::Maker& installed()
{
    static RecurringCategoryChooser::Maker maker;
    return maker;
}

} // namespace

void RecurringCategoryChooser::setMaker(Maker maker)
{
    installed() = std::move(maker);
}

std::shared_ptr<ui::ViewController> RecurringCategoryChooser::make(
    const std::string& transactionType, const std::string& current, Chosen chosen)
{
    if (!installed())
        return nullptr;
    return installed()(transactionType, current, std::move(chosen));
}
