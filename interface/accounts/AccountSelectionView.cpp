#include "interface/accounts/AccountSelectionView.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Touch.h"

#include "interface/AppTheme.h"
#include "interface/MessageAlert.h"
#include "interface/PopupLayout.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/accounts/AccountScreenParts.h"
#include "interface/accounts/AccountSelectionManager.h"
#include "interface/accounts/PickerTick.h"

namespace {
using accountparts::makeTextButton;
using accountparts::theme;
using accountparts::whileAlive;

constexpr double kSheetRowHeight = 50;
constexpr double kDoneHeight = 44;
constexpr double kSheetMargin = 15;
// The sheet covers at most this share of the window.
constexpr double kMaximumShare = 0.7;
constexpr double kSheetMaximumWidth = 540;

} // namespace

std::shared_ptr<AccountSelectionView> AccountSelectionView::make(
    const ui::Rect& frame, std::weak_ptr<AppFrame> root, const std::shared_ptr<AccountRecord>& selectedAccount)
{
    auto view = std::make_shared<AccountSelectionView>(frame);
    view->rootViewCtrl_ = std::move(root);
    view->selected_ = selectedAccount;
    view->setup();
    return view;
}

AccountSelectionView::AccountSelectionView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void AccountSelectionView::setup()
{
    // 1. Each opening lists the accounts as they are now.
    auto& manager = AccountSelectionManager::instance();
    manager.setRootViewController(rootViewCtrl_);
    manager.loadAccountList();
    accountsArr_ = manager.accountList();

    // 2. The dimmed area, the card with its title, table and Done button.
    const auto current = theme();
    auto self = std::static_pointer_cast<AccountSelectionView>(sharedView());
    std::weak_ptr<AccountSelectionView> weak = self;
    bgView_ = std::make_shared<ui::View>();
    addSubview(bgView_);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto sheet = weak.lock())
            sheet->closeInAnimation();
    });
    tap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self));
    bgView_->addGestureRecognizer(tap);

    popupView_ = std::make_shared<ui::View>();
    popupView_->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    popupView_->layer().setCornerRadius(15);
    popupView_->layer().setShadowColor(current->fg_color_set_.text_font_color_);
    popupView_->layer().setShadowOffset({ 0, 1 });
    popupView_->layer().setShadowOpacity(0.1);
    popupView_->layer().setShadowRadius(3);
    addSubview(popupView_);
    navLabel_ = std::make_shared<ui::Label>();
    navLabel_->setText(base::L("Select Account"));
    navLabel_->setFont(ui::Font::named("Avenir-Heavy", 18));
    navLabel_->setTextAlignment(gfx::TextAlignment::Center);
    navLabel_->setTextColor(current->fg_color_set_.text_font_color_);
    popupView_->addSubview(navLabel_);
    tableView_value_ = std::make_shared<ui::TableView>();
    tableView_value_->setRowHeight(kSheetRowHeight);
    tableView_value_->setEstimatedRowHeight(kSheetRowHeight);
    tableView_value_->setBackgroundColor(current->bg_color_set_.text_bg_color_);
    tableView_value_->layer().setCornerRadius(5);
    tableView_value_->setAccessibilityIdentifier("AccountSelectionView.table");
    tableView_value_->setAccessibilityLabel(navLabel_->text()); // on no titled screen: named as its popup
    tableView_value_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_value_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    popupView_->addSubview(tableView_value_);
    doneButton_ = makeTextButton(base::L("Done"), "Avenir-Heavy", 17, "AccountSelectionView.done",
        whileAlive(self, &AccountSelectionView::doneButtonTapped));
    doneButton_->setTitleColor(current->fg_color_set_.theme_font_color_);
    doneButton_->setBackgroundColor(current->bg_color_set_.text_bg_color_);
    doneButton_->layer().setCornerRadius(kDoneHeight / 2);
    doneButton_->layer().setBorderWidth(1);
    doneButton_->layer().setBorderColor(current->fg_color_set_.theme_font_color_);
    popupView_->addSubview(doneButton_);

    // 3. The ticked account's row in the middle, then the opening.
    tableView_value_->reloadData();
    layoutIfNeeded();
    for (std::size_t i = 0; i < accountsArr_.size(); ++i) {
        if (accountsArr_[i] == selected_)
            tableView_value_->scrollToRowAtIndexPath({ 0, int(i) }, ui::TableViewScrollPosition::Middle, false);
    }
    openInAnimation();
    base::trace("Account sheet shown");
}

void AccountSelectionView::layoutSubviews()
{
    const auto size = bounds().size;
    bgView_->setFrame({ { 0, 0 }, size });
    const double bottom = safeAreaInsets().bottom;
    const double width = std::min(size.width, kSheetMaximumWidth);
    const double rows = double(std::max<std::size_t>(1, accountsArr_.size()));
    const double height = std::min(size.height * kMaximumShare,
        PopupLayout::kTitleBarHeight + rows * kSheetRowHeight + 2 * kSheetMargin + kDoneHeight + bottom);
    popupView_->setFrame({ { (size.width - width) / 2, size.height - height }, { width, height + 15 } });
    navLabel_->setFrame({ { 0, 0 }, { width, PopupLayout::kTitleBarHeight } });
    const double tableHeight
        = std::max(0.0, height - PopupLayout::kTitleBarHeight - 2 * kSheetMargin - kDoneHeight - bottom);
    tableView_value_->setFrame(
        { { kSheetMargin, PopupLayout::kTitleBarHeight }, { width - 2 * kSheetMargin, tableHeight } });
    doneButton_->setFrame({ { kSheetMargin, PopupLayout::kTitleBarHeight + tableHeight + kSheetMargin },
        { width - 2 * kSheetMargin, kDoneHeight } });
}

int AccountSelectionView::numberOfRowsInSection(ui::TableView&, int)
{
    return int(accountsArr_.size());
}

std::shared_ptr<ui::TableViewCell> AccountSelectionView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = ThemedTableViewCell::dequeue(tableView, "kCellIdentifier", ui::TableViewCellStyle::Default,
        [](ui::TableViewCell& made) { made.setSelectionStyle(ui::TableViewCellSelectionStyle::None); });
    if (indexPath.row < 0 || indexPath.row >= int(accountsArr_.size()))
        return cell;
    const auto& account = accountsArr_[std::size_t(indexPath.row)];
    cell->textLabel().setText(account->text("name"));
    // The chosen account stands out in heavy type and the accent colour, with a tick.
    const bool chosen = account == selected_;
    const auto accent = theme()->fg_color_set_.theme_font_color_;
    cell->textLabel().setFont(ui::Font::named(chosen ? "Avenir-Heavy" : "Avenir-Medium", 16));
    if (chosen)
        cell->textLabel().setTextColor(accent);
    cell->setAccessoryView(chosen ? ThemedTableViewCell::makeTick(accent) : nullptr);
    return cell;
}

std::optional<ui::IndexPath> AccountSelectionView::indexPathForChosenRow(ui::TableView&)
{
    auto found = std::find(accountsArr_.begin(), accountsArr_.end(), selected_);
    if (!selected_ || found == accountsArr_.end())
        return std::nullopt;
    return ui::IndexPath::forRow(int(found - accountsArr_.begin()), 0);
}

void AccountSelectionView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= int(accountsArr_.size()))
        return;
    selected_ = accountsArr_[std::size_t(indexPath.row)];
    tableView.reloadData();
}

bool AccountSelectionView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch)
{
    // Only the dimmed area closes the sheet; the card takes its own touches.
    return touch.view() == bgView_.get();
}

void AccountSelectionView::doneButtonTapped()
{
    if (closing_ || saving_ || !selected_)
        return;
    saving_ = true;
    std::weak_ptr<AccountSelectionView> weak = std::static_pointer_cast<AccountSelectionView>(sharedView());
    AccountSelectionManager::instance().setDefaultAccount(
        selected_, [weak, chosen = selected_](const base::Status& status) {
            auto sheet = weak.lock();
            if (!sheet)
                return;
            sheet->saving_ = false;
            if (!status.isOk()) {
                base::log("AccountSelectionView -> the default account was not saved: " + status.message());
                MessageAlert::show("", base::L("The default account could not be changed."));
                return;
            }
            if (auto delegate = sheet->selectionDelegate_.lock())
                delegate->didAccountSelected(chosen);
            sheet->closeInAnimation();
        });
}

void AccountSelectionView::openInAnimation()
{
    popupView_->setTransform(ui::AffineTransform::makeTranslation(0, popupView_->frame().size.height));
    bgView_->setBackgroundColor(ui::Color::clear());
    const auto backdrop = accountparts::popupBackdrop();
    std::weak_ptr<AccountSelectionView> weak = std::static_pointer_cast<AccountSelectionView>(sharedView());
    ui::Animator::animateWithDurationUsingSpring(0.5, 0, 1.0, 0.8, ui::AnimationOptions::CurveLinear, [weak, backdrop] {
        if (auto sheet = weak.lock()) {
            sheet->bgView_->setBackgroundColor(backdrop);
            sheet->popupView_->setTransform(ui::AffineTransform::identity());
        }
    });
}

bool AccountSelectionView::performDefaultAction()
{
    // The row the arrows moved to is the choice, as a click on it would have made it.
    if (auto row = tableView_value_->indexPathForKeyRow(); row && row->row < int(accountsArr_.size()))
        selected_ = accountsArr_[std::size_t(row->row)];
    doneButtonTapped();
    return true;
}

bool AccountSelectionView::performCancelAction()
{
    closeInAnimation();
    return true;
}

void AccountSelectionView::closeInAnimation()
{
    if (closing_ || saving_)
        return; // the save's answer closes the sheet or keeps it
    closing_ = true;
    base::trace("Account sheet closed");
    auto self = std::static_pointer_cast<AccountSelectionView>(sharedView());
    const double drop = popupView_->frame().size.height;
    ui::Animator::animateWithDurationUsingSpring(
        0.5, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [self, drop] {
            self->popupView_->setTransform(ui::AffineTransform::makeTranslation(0, drop));
            self->bgView_->setBackgroundColor(ui::Color::clear());
        },
        [self](bool) { self->removeFromSuperview(); });
}
