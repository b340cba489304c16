#include "interface/accounts/AccountPickerViewCtrl.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include "interface/AppCentral.h"
#include "interface/AppTheme.h"
#include "interface/VXBackButton.h"
#include "interface/accounts/AccountScreenParts.h"
#include "store/AccountManager.h"

namespace {

constexpr ui::Size kBoxSize { 300, 120 };
constexpr double kBoxTop = 25;
constexpr double kWheelTop = 196;
constexpr double kWheelHeight = 240;
constexpr double kWheelWidth = 280;
constexpr double kWheelRowHeight = 44;

using accountparts::theme;

} // namespace

void AccountPickerViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    setTitle(base::L("Account Picker"));
    const auto current = theme();
    view()->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    getAccountList();
    if (accounts_.empty()) {
        auto message = std::make_shared<ui::Label>(ui::Rect { { 10, 15 }, { 301, 119 } });
        message->setText(base::L("No account exists to transfer"));
        message->setNumberOfLines(0);
        message->setFont(ui::Font::named("Avenir-Book", 14));
        message->setTextAlignment(gfx::TextAlignment::Center);
        message->setTextColor(current->fg_color_set_.text_font_color_);
        message->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
        message->layer().setBorderWidth(1);
        message->layer().setBorderColor(current->bg_color_set_.text_bg_color_);
        view()->addSubview(message);
        accountLabel_ = message;
        return;
    }
    std::weak_ptr<AccountPickerViewCtrl> weak = std::static_pointer_cast<AccountPickerViewCtrl>(sharedController());
    auto back = std::make_shared<VXBackButton>(ui::Rect { { 5, 0 }, { 80, 50 } }, base::L("Back"));
    back->addAction(
        [weak](ui::Control&) {
            if (auto picker = weak.lock())
                picker->saveSelectCategory();
        },
        ui::ControlEvents::TouchUpInside);
    navigationItem().setHidesBackButton(true);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
    buildWheel();
}

void AccountPickerViewCtrl::getAccountList()
{
    accounts_.clear();
    for (const auto& account : AccountManager().getAccountList()) {
        auto name = account->text("name");
        if (!exceptAccount_ || name != *exceptAccount_)
            accounts_.push_back(std::move(name));
    }
}

void AccountPickerViewCtrl::buildWheel()
{
    const auto current = theme();
    double width = AppCentral::instance().appScreenWidth();
    if (width <= 0)
        width = view()->bounds().size.width;
    box_ = std::make_shared<ui::View>(ui::Rect { { (width - kBoxSize.width) * 0.5, kBoxTop }, kBoxSize });
    box_->setBackgroundColor(current->bg_color_set_.text_bg_color_);
    box_->layer().setBorderColor(current->bg_color_set_.non_text_bg_color_);
    box_->layer().setBorderWidth(0.33);
    box_->layer().setCornerRadius(5);
    view()->addSubview(box_);

    // The wheel opens on the name it was given; when that one is not offered, on the first.
    auto given = std::find(accounts_.begin(), accounts_.end(), selectedName_);
    const int row = given == accounts_.end() ? 0 : int(given - accounts_.begin());
    // The name shown is the name chosen until the wheel turns.
    selectedName_ = accounts_[std::size_t(row)];
    accountLabel_ = std::make_shared<ui::Label>(ui::Rect { { 10, 0 }, { 280, 120 } });
    accountLabel_->setText(accounts_[std::size_t(row)]);
    accountLabel_->setTextAlignment(gfx::TextAlignment::Center);
    accountLabel_->setFont(ui::Font::named("HelveticaNeue-Light", 45));
    accountLabel_->setAdjustsFontSizeToFitWidth(true);
    accountLabel_->setTextColor(current->fg_color_set_.theme_font_color_);
    box_->addSubview(accountLabel_);

    picker_ = std::make_shared<ui::PickerView>(ui::Rect { { 0, kWheelTop }, { width, kWheelHeight } });
    picker_->setTag(kPickerTag);
    auto self = std::static_pointer_cast<AccountPickerViewCtrl>(sharedController());
    picker_->setDataSource(std::static_pointer_cast<ui::PickerViewDataSource>(self));
    picker_->setDelegate(std::static_pointer_cast<ui::PickerViewDelegate>(self));
    view()->addSubview(picker_);
    picker_->reloadAllComponents();
    picker_->selectRow(row, 0, false);
}

void AccountPickerViewCtrl::saveSelectCategory()
{
    auto delegate = delegate_.lock();
    if (accounts_.empty() || !delegate) {
        cancelSelectCategory();
        return;
    }
    if (selectedAccountType_ == "FromAccount")
        delegate->fromAccountDidSelected(selectedName_);
    else
        delegate->toAccountDidSelected(selectedName_);
}

void AccountPickerViewCtrl::cancelSelectCategory()
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int AccountPickerViewCtrl::numberOfComponentsInPickerView(ui::PickerView&)
{
    return 1;
}

int AccountPickerViewCtrl::pickerViewNumberOfRowsInComponent(ui::PickerView&, int)
{
    return int(accounts_.size());
}

std::optional<std::string> AccountPickerViewCtrl::pickerViewTitleForRow(ui::PickerView&, int row, int)
{
    if (row < 0 || row >= int(accounts_.size()))
        return std::nullopt;
    return "   " + accounts_[std::size_t(row)];
}

void AccountPickerViewCtrl::pickerViewDidSelectRow(ui::PickerView&, int row, int)
{
    if (row < 0 || row >= int(accounts_.size()))
        return;
    selectedName_ = accounts_[std::size_t(row)];
    if (accountLabel_)
        accountLabel_->setText(selectedName_);
}

double AccountPickerViewCtrl::pickerViewRowHeightForComponent(ui::PickerView&, int)
{
    return kWheelRowHeight;
}

double AccountPickerViewCtrl::pickerViewWidthForComponent(ui::PickerView&, int)
{
    return kWheelWidth;
}
