#include "accounts/screens/SelectAccountView.h"

#include <algorithm>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include "interface/AppTheme.h"
#include "interface/AppThemeConfig.h"
#include "interface/PopupLayout.h"
#include "interface/accounts/AccountScreenParts.h"
#include "interface/accounts/PickerTick.h"
#include "store/AccountManager.h"
#include "store/StoreEvents.h"

namespace {
constexpr double kBarHeight = 60;
constexpr double kPopupRowHeight = 50;
constexpr double kPopupMargin = 20;
constexpr double kPopupMaximumWidth = 420;

using accountparts::addPopupFrame;
using accountparts::theme;

// The buttons' colour: the card colour, a little brighter in a dark theme so that they stand out.
ui::Color buttonColor()
{
    auto color = theme()->bg_color_set_.text_bg_color_;
    if (!AppThemeConfig::instance().isDarkThemeSelected())
        return color;
    return { std::min(1.0, color.r + 0.1), std::min(1.0, color.g + 0.1), std::min(1.0, color.b + 0.1), color.a };
}

} // namespace

std::shared_ptr<SelectAccountView> SelectAccountView::make(
    const ui::Rect& frame, const ui::Rect& rectFrame, const std::shared_ptr<AccountRecord>& account)
{
    auto view = std::make_shared<SelectAccountView>(frame);
    view->rectFrame_ = rectFrame;
    view->selected_ = account;
    view->build();
    view->updateView();
    view->disableSaveBtn();
    std::weak_ptr<SelectAccountView> weak = view;
    view->storeChanged_ = base::NotificationCenter::defaultCenter().addObserver(
        StoreEvents::kStoreDidChangeNotificationName, [weak](const base::Notification&) {
            if (auto open = weak.lock(); open && !open->closing_)
                open->updateView();
        });
    view->openInAnimation();
    return view;
}

SelectAccountView::SelectAccountView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void SelectAccountView::build()
{
    const auto current = theme();
    std::weak_ptr<SelectAccountView> weak = std::static_pointer_cast<SelectAccountView>(sharedView());
    auto frame = addPopupFrame(*this, 10, 20);
    bgView_ = frame.cover;
    bgView_->setBackgroundColor(ui::Color::black().withAlpha(0.3));
    popupView_ = frame.card;
    popupView_->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    navView_ = frame.titleBar;
    navView_->setBackgroundColor(current->bg_color_set_.text_bg_color_);
    navLbl_ = frame.title;
    navLbl_->setText(base::L("Select Account"));
    navLbl_->setTextColor(current->fg_color_set_.text_font_color_);

    tableView_ = std::make_shared<ui::TableView>();
    tableView_->setRowHeight(kPopupRowHeight);
    tableView_->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    tableView_->setAccessibilityIdentifier("SelectAccountView.table");
    tableView_->setAccessibilityLabel(navLbl_->text()); // on no titled screen: named as its popup
    auto self = std::static_pointer_cast<SelectAccountView>(sharedView());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    popupView_->addSubview(tableView_);

    bottomCtrlView_ = std::make_shared<ui::View>();
    popupView_->addSubview(bottomCtrlView_);
    const auto makeButton = [&](const std::string& title, const char* identifier, void (SelectAccountView::*action)()) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        button->setTitle(title);
        button->titleLabel().setFont(ui::Font::named("Avenir-Heavy", 17));
        button->setTitleColor(current->fg_color_set_.theme_font_color_);
        button->setBackgroundColor(buttonColor());
        button->layer().setCornerRadius(8);
        button->layer().setShadowColor(ui::Color::black());
        button->layer().setShadowOpacity(0.1);
        button->layer().setShadowOffset({ 0, 2.5 });
        button->layer().setShadowRadius(5);
        button->setAccessibilityIdentifier(identifier);
        button->addAction(
            [weak, action](ui::Control&) {
                if (auto popup = weak.lock())
                    (popup.get()->*action)();
            },
            ui::ControlEvents::TouchUpInside);
        bottomCtrlView_->addSubview(button);
        return button;
    };
    doneView_ = makeButton(base::L("Done"), "SelectAccountView.done", &SelectAccountView::doneButtonTapped);
    closeView_ = makeButton(base::L("Close"), "SelectAccountView.close", &SelectAccountView::cancelButtonTapped);
}

void SelectAccountView::layoutSubviews()
{
    const auto size = bounds().size;
    bgView_->setFrame({ { 0, 0 }, size });
    const double width = std::min(size.width - 2 * kPopupMargin, kPopupMaximumWidth);
    const double rows = std::max<double>(1, double(accountListArr_.size()));
    const double height = std::min(size.height - 2 * kPopupMargin,
        PopupLayout::kTitleBarHeight + rows * kPopupRowHeight + kBarHeight + kPopupMargin / 2);
    // Below the tapped row when there is room, else as low as fits.
    const double top
        = std::clamp(rectFrame_.origin.y, kPopupMargin, std::max(kPopupMargin, size.height - height - kPopupMargin));
    popupView_->setFrame({ { (size.width - width) / 2, top }, { width, height } });
    navView_->setFrame({ { 0, 0 }, { width, PopupLayout::kTitleBarHeight } });
    navLbl_->setFrame({ { 0, 0 }, { width, PopupLayout::kTitleBarHeight } });
    tableView_->setFrame({ { 0, PopupLayout::kTitleBarHeight },
        { width, std::max(0.0, height - PopupLayout::kTitleBarHeight - kBarHeight) } });
    bottomCtrlView_->setFrame({ { 0, height - kBarHeight }, { width, kBarHeight } });
    const ui::Rect button { { kPopupMargin, 10 }, { width - 2 * kPopupMargin, kBarHeight - 20 } };
    doneView_->setFrame(button);
    closeView_->setFrame(button);
}

void SelectAccountView::updateView()
{
    accountListArr_ = AccountManager().getAccountList();
    if (selected_ && std::find(accountListArr_.begin(), accountListArr_.end(), selected_) == accountListArr_.end()) {
        selected_.reset();
        disableSaveBtn();
    }
    tableView_->reloadData();
    setNeedsLayout();
    if (base::Log::tracing()) {
        std::string names;
        for (const auto& account : accountListArr_)
            names += (names.empty() ? "" : ", ") + account->text("name");
        base::trace("Account popup lists: " + names);
    }
}

void SelectAccountView::enableSaveBtn()
{
    doneView_->setHidden(false);
    closeView_->setHidden(true);
}

void SelectAccountView::disableSaveBtn()
{
    doneView_->setHidden(true);
    closeView_->setHidden(false);
}

bool SelectAccountView::isDoneShown() const
{
    return !doneView_->isHidden();
}

void SelectAccountView::doneButtonTapped()
{
    if (closing_)
        return;
    if (auto delegate = delegate_.lock(); delegate && selected_)
        delegate->didSelectAccount(selected_);
    closeInAnimation();
}

bool SelectAccountView::performDefaultAction()
{
    if (auto row = tableView_->indexPathForKeyRow())
        didSelectRowAtIndexPath(*tableView_, *row);
    if (isDoneShown())
        doneButtonTapped();
    else
        cancelButtonTapped();
    return true;
}

void SelectAccountView::cancelButtonTapped()
{
    closeInAnimation();
}

int SelectAccountView::numberOfRowsInSection(ui::TableView&, int)
{
    return int(accountListArr_.size());
}

std::shared_ptr<ui::TableViewCell> SelectAccountView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= int(accountListArr_.size()))
        return makeAccountPickerCell(tableView, nullptr, false, "");
    const auto& account = accountListArr_[std::size_t(indexPath.row)];
    return makeAccountPickerCell(tableView, account, account == selected_, "SelectAccountView.tick");
}

std::optional<ui::IndexPath> SelectAccountView::indexPathForChosenRow(ui::TableView&)
{
    auto found = std::find(accountListArr_.begin(), accountListArr_.end(), selected_);
    if (!selected_ || found == accountListArr_.end())
        return std::nullopt;
    return ui::IndexPath::forRow(int(found - accountListArr_.begin()), 0);
}

void SelectAccountView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= int(accountListArr_.size()))
        return;
    enableSaveBtn();
    selected_ = accountListArr_[std::size_t(indexPath.row)];
    tableView.reloadData();
}

void SelectAccountView::openInAnimation()
{
    popupView_->setTransform(ui::AffineTransform::makeScale(0.4, 0.4));
    popupView_->setAlpha(0);
    bottomCtrlView_->setAlpha(0);
    std::weak_ptr<SelectAccountView> weak = std::static_pointer_cast<SelectAccountView>(sharedView());
    ui::Animator::animateWithDurationUsingSpring(0.5, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear, [weak] {
        if (auto popup = weak.lock()) {
            popup->bottomCtrlView_->setAlpha(1);
            popup->popupView_->setTransform(ui::AffineTransform::identity());
            popup->popupView_->setAlpha(1);
        }
    });
}

void SelectAccountView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    auto self = std::static_pointer_cast<SelectAccountView>(sharedView());
    ui::Animator::animateWithDurationUsingSpring(
        0.5, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [self] {
            self->bottomCtrlView_->setAlpha(0);
            self->popupView_->setTransform(ui::AffineTransform::makeScale(0.4, 0.4));
            self->popupView_->setAlpha(0);
            self->bgView_->setBackgroundColor(ui::Color::clear());
        },
        [self](bool) { self->removeFromSuperview(); });
}
