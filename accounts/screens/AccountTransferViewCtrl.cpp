#include "accounts/screens/AccountTransferViewCtrl.h"

#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "accounts/TransferDraft.h"
#include "accounts/screens/TransferDateView.h"
#include "interface/AppFrame.h"
#include "interface/AppThemeConfig.h"
#include "interface/ConfirmAlert.h"
#include "interface/FailureText.h"
#include "interface/MessageAlert.h"
#include "interface/ParentViewRefresher.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/VXBackButton.h"
#include "interface/pickers/AmountViewCtrl.h"
#include "interface/pickers/CommentViewCtrl.h"
#include "interface/pickers/NotificationViewCtrl.h"
#include "interface/pickers/SelectDateViewCtrl.h"
#include "store/AccountManager.h"
#include "store/IncomeExpDBInterface.h"
#include "store/RepeatType.h"

AccountTransferViewCtrl::AccountTransferViewCtrl()
    : transferStartDate_(base::Clock::now())
{
    setTitle(base::L("Account Transfer"));
}

AccountTransferViewCtrl::~AccountTransferViewCtrl() = default;

std::shared_ptr<AccountTransferViewCtrl> AccountTransferViewCtrl::self()
{
    return std::static_pointer_cast<AccountTransferViewCtrl>(shared_from_this());
}

void AccountTransferViewCtrl::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    for (const auto& account : AccountManager().getAccountList())
        accountListArray_.push_back(account->text("name"));
    accountName_ = accountListArray_.empty() ? std::string() : accountListArray_.front();
    repeatTypeArray_ = RepeatType::allTexts();
    transferRepeatType_ = RepeatType::all().front();
    base::trace(std::string("Transfer Category ") + kTransferCategory);
    refreshFormatter();
    tableRowTitle_ = { "From", "To", "Amount", "Amount Received", "Date", "Recurring", "Recurring Until",
        "Notification", "Comments" };
    tableRowValue_ = { "", "", "", "", dateText(transferStartDate_), std::string(transferRepeatType_.text()), "Forever",
        selectedNotification_, commentString_ };
    refreshAmountTexts();
    const auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);

    auto back = std::make_shared<VXBackButton>(ui::Rect { 5, 0, 80, 50 }, base::L("Back"));
    back->setAccessibilityIdentifier("transfer.back");
    std::weak_ptr<AccountTransferViewCtrl> weak = self();
    back->addAction(
        [weak](ui::Control&) {
            if (auto screen = weak.lock())
                screen->commitTransfer();
        },
        ui::ControlEvents::TouchUpInside);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
    backBtn_ = back;

    const auto bounds = view()->bounds();
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { 0, 5, bounds.size.width, std::floor(bounds.size.height) - 5 }, ui::TableViewStyle::InsetGrouped);
    tableView_->setTag(kTableTag);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    tableView_->setDataSource(self());
    tableView_->setDelegate(self());
    view()->addSubview(tableView_);
}

void AccountTransferViewCtrl::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    const auto background = AppThemeConfig::instance().getTheme()->bg_color_set_.non_text_bg_color_;
    tableView_->setBackgroundColor(background);
    tableView_->setSeparatorColor(background);
    updateView();
}

void AccountTransferViewCtrl::updateView()
{
    if (auto* table = dynamic_cast<ui::TableView*>(view()->viewWithTag(kTableTag)))
        table->reloadData();
}

void AccountTransferViewCtrl::refreshFormatter()
{
    // The screen's own formatter, in the source account's currency (the default account's until
    // a source is chosen); the app's shared formatter is never changed.
    auto account = fromAccount_;
    if (!account)
        if (auto root = rootViewCtrl_.lock())
            account = root->defaultAccount();
    numFormatter_
        = account ? AmountFormatter().getNumberFormatter(account) : AmountFormatter().getNumberFormatter("USD");
    numFormatter_->setMaximumFractionDigits(2);
    receivedFormatter_ = toAccount_ ? AmountFormatter().getNumberFormatter(toAccount_) : nullptr;
    if (receivedFormatter_)
        receivedFormatter_->setMaximumFractionDigits(2);
}

void AccountTransferViewCtrl::refreshAmountTexts()
{
    tableRowValue_[Amount] = AmountFormatter::amountText(numFormatter_.get(), transferAmount_);
    tableRowValue_[Received]
        = receivedFormatter_ ? AmountFormatter::amountText(receivedFormatter_.get(), receivedAmount_) : "";
}

bool AccountTransferViewCtrl::isCrossCurrency() const
{
    return IncomeExpDBInterface::isCrossCurrencyTransfer(fromAccount_, toAccount_);
}

bool AccountTransferViewCtrl::isUntouched() const
{
    return !fromAccount_ && !toAccount_ && transferAmount_.isZero();
}

std::string AccountTransferViewCtrl::dateText(base::Date date) const
{
    base::DateFormatter formatter;
    formatter.setDateStyle(base::DateStyle::Medium);
    formatter.setTimeStyle(base::DateStyle::None);
    return formatter.stringFromDate(date);
}

std::vector<AccountTransferViewCtrl::Row> AccountTransferViewCtrl::visibleRows() const
{
    std::vector<Row> rows { From, To, Amount };
    if (isCrossCurrency())
        rows.push_back(Received);
    rows.insert(rows.end(), { Date, Recurring });
    if (isTransferRepeat_)
        rows.push_back(RecurringUntil);
    rows.insert(rows.end(), { Notification, Comments });
    return rows;
}

AccountTransferViewCtrl::Row AccountTransferViewCtrl::rowAt(int row) const
{
    const auto rows = visibleRows();
    return rows[std::size_t(std::clamp(row, 0, int(rows.size()) - 1))];
}

int AccountTransferViewCtrl::numberOfRowsInSection(ui::TableView&, int)
{
    return int(visibleRows().size());
}

std::optional<double> AccountTransferViewCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> AccountTransferViewCtrl::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = ThemedTableViewCell::dequeue(tableView, "Cell");
    const Row row = rowAt(indexPath.row);
    cell->textLabel().setText(base::L(tableRowTitle_[row]));
    cell->detailTextLabel().setText(base::L(tableRowValue_[row]));
    auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("rightArrow.png"));
    arrow->setHighlightedImage(ui::Image::named("rightArrow.png"));
    if (auto image = arrow->image())
        arrow->setFrame({ { 0, 0 }, image->size() });
    cell->setAccessoryView(arrow);
    cell->setAccessibilityIdentifier(std::string("transfer.") + tableRowTitle_[row]);
    return cell;
}

void AccountTransferViewCtrl::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    switch (rowAt(indexPath.row)) {
    case From:
        showSelectAccount("FromAccount");
        break;
    case To:
        showSelectAccount("ToAccount");
        break;
    case Amount:
    case Received: {
        editingReceived_ = rowAt(indexPath.row) == Received;
        const auto& amount = editingReceived_ ? receivedAmount_ : transferAmount_;
        auto editor = std::make_shared<AmountViewCtrl>(amount.isZero() ? "" : amount.toString());
        editor->setNumFormatter_(editingReceived_ && receivedFormatter_ ? *receivedFormatter_ : *numFormatter_);
        editor->setDelegate(self());
        push(editor);
        break;
    }
    case Date: {
        auto editor = std::make_shared<SelectDateViewCtrl>();
        editor->setSelectedDate_(transferStartDate_);
        editor->setDelegate_(self());
        push(editor);
        break;
    }
    case Recurring:
        chooseRepeatType();
        break;
    case RecurringUntil:
        chooseEndDate();
        break;
    case Notification: {
        auto editor = std::make_shared<NotificationViewCtrl>();
        editor->setSelectedNotification_(selectedNotification_);
        editor->setDelegate_(self());
        push(editor);
        break;
    }
    case Comments: {
        auto editor = std::make_shared<CommentViewCtrl>();
        editor->setComment_(commentString_);
        editor->setDelegate_(self());
        push(editor);
        break;
    }
    case RowCount:
        break;
    }
}

void AccountTransferViewCtrl::push(const std::shared_ptr<ui::ViewController>& editor)
{
    if (auto* navigation = navigationController())
        navigation->pushViewController(editor, true);
}

void AccountTransferViewCtrl::popToThis()
{
    if (auto* navigation = navigationController())
        navigation->popToViewController(this, true);
    updateView();
}

void AccountTransferViewCtrl::showSelectAccount(const std::string& side)
{
    selectedAccountType_ = side;
    auto picker = std::make_shared<AccountPickerViewCtrl>();
    picker->setRootViewCtrl_(rootViewCtrl_);
    picker->setDelegate_(self());
    picker->setSelectedAccountName_(accountName_);
    picker->setSelectedAccountType_(side);
    const auto& other = side == "FromAccount" ? toAccount_ : fromAccount_;
    picker->setExceptAccount_(other ? std::optional<std::string>(other->text("name")) : std::nullopt);
    push(picker);
}

void AccountTransferViewCtrl::fromAccountDidSelected(const std::string& name)
{
    // The account is taken at once, so a later rename or a second account of the same name
    // cannot change which one is booked.
    fromAccount_ = AccountManager().getAccountForAccountName(name);
    accountName_ = name;
    tableRowValue_[From] = fromAccount_ ? name : "";
    refreshFormatter();
    refreshAmountTexts();
    popToThis();
}

void AccountTransferViewCtrl::toAccountDidSelected(const std::string& name)
{
    const auto receivedCurrency = toAccount_ ? toAccount_->text("currencyCode") : std::string();
    toAccount_ = AccountManager().getAccountForAccountName(name);
    accountName_ = name;
    tableRowValue_[To] = toAccount_ ? name : "";
    // An amount received was typed in the old target's currency; it means nothing in another.
    if (!toAccount_ || toAccount_->text("currencyCode") != receivedCurrency)
        receivedAmount_ = base::Decimal();
    refreshFormatter();
    refreshAmountTexts();
    popToThis();
}

void AccountTransferViewCtrl::amountDidEntered(const std::string& amount)
{
    (editingReceived_ ? receivedAmount_ : transferAmount_)
        = TransferDraft::amountOfTyped(amount).value_or(base::Decimal());
    editingReceived_ = false;
    refreshAmountTexts();
    popToThis();
}

void AccountTransferViewCtrl::dateDidSelected(base::Date date)
{
    transferStartDate_ = date;
    tableRowValue_[Date] = dateText(date);
    popToThis();
}

void AccountTransferViewCtrl::repeatTypeDidSelected(const std::string& type)
{
    transferRepeatType_ = RepeatType::fromText(type).value_or(RepeatType::None);
    isTransferRepeat_ = transferRepeatType_.repeats();
    tableRowValue_[Recurring] = transferRepeatType_.text();
    updateView();
}

void AccountTransferViewCtrl::recurringEndDateDidSelected(std::optional<base::Date> date)
{
    isTransferRepeatForever_ = !date;
    transferEndDate_ = date;
    tableRowValue_[RecurringUntil] = date ? dateText(*date) : "Forever";
    updateView();
}

void AccountTransferViewCtrl::didSelectNotification(const std::string& notification)
{
    selectedNotification_ = notification;
    tableRowValue_[Notification] = notification;
    popToThis();
}

void AccountTransferViewCtrl::commentDidEntered(const std::string& comment)
{
    commentString_ = comment;
    tableRowValue_[Comments] = comment;
    popToThis();
}

void AccountTransferViewCtrl::chooseRepeatType()
{
    std::weak_ptr<AccountTransferViewCtrl> weak = self();
    auto sheet = ui::AlertController::alertControllerWithTitle(
        base::L("Recurring"), "", ui::AlertControllerStyle::ActionSheet);
    for (const auto& type : repeatTypeArray_)
        sheet->addAction(ui::AlertAction::actionWithTitle(
            base::L(type), ui::AlertActionStyle::Default, [weak, type](ui::AlertAction&) {
                if (auto screen = weak.lock())
                    screen->repeatTypeDidSelected(type);
            }));
    sheet->addAction(ui::AlertAction::actionWithTitle(base::L("Cancel"), ui::AlertActionStyle::Cancel));
    presentViewController(sheet, true);
}

void AccountTransferViewCtrl::chooseEndDate()
{
    auto* window = view()->window();
    if (!window)
        return;
    std::weak_ptr<AccountTransferViewCtrl> weak = self();
    window->presentOverlay(TransferDateView::make(
        window->bounds(), transferEndDate_.value_or(transferStartDate_), true, [weak](std::optional<base::Date> date) {
            if (auto screen = weak.lock())
                screen->recurringEndDateDidSelected(date);
        }));
}

void AccountTransferViewCtrl::showMessage(const std::string& message)
{
    MessageAlert::present(*this, "", message);
}

void AccountTransferViewCtrl::showFailure(const base::Status& failure)
{
    MessageAlert::present(*this, "", FailureText::of(FailureText::Operation::SaveTransfer, failure));
}

void AccountTransferViewCtrl::showMissingInput(const std::string& message)
{
    std::weak_ptr<AccountTransferViewCtrl> weak = self();
    ConfirmAlert::present(*this,
        { .message = message,
            .goAhead = base::L("Discard Transfer"),
            .confirmed =
                [weak] {
                    if (auto screen = weak.lock())
                        screen->close();
                },
            .tone = ConfirmAlert::Tone::Destructive,
            .backOut = base::L("Ok") });
}

void AccountTransferViewCtrl::commitTransfer()
{
    if (booking_.isSaving())
        return; // one save at a time: the first one's answer decides
    // Leaving a form nothing was entered in is leaving without a transfer; anything entered is
    // never dropped without a word.
    if (isUntouched()) {
        close();
        return;
    }
    TransferDraft draft;
    draft.fromAccount_ = fromAccount_;
    draft.toAccount_ = toAccount_;
    draft.amount_ = transferAmount_;
    draft.receivedAmount_ = receivedAmount_;
    draft.date_ = transferStartDate_;
    draft.recurringType_ = transferRepeatType_;
    draft.recurringUntil_ = isTransferRepeatForever_ ? std::nullopt : transferEndDate_;
    draft.notification_ = selectedNotification_;
    draft.comments_ = commentString_;
    if (auto refusal = draft.refusal(); !refusal.empty()) {
        if (draft.isMissingInput())
            showMissingInput(refusal);
        else
            showMessage(refusal);
        return;
    }
    (void)booking_.start(draft, self(), "AccountTransferViewCtrl");
}

void AccountTransferViewCtrl::transferBooked()
{
    ParentViewRefresher::refresh(presentingViewController());
    close();
}

void AccountTransferViewCtrl::showSaving(bool saving)
{
    if (backBtn_)
        backBtn_->setEnabled(!saving);
    view()->setUserInteractionEnabled(!saving);
}

void AccountTransferViewCtrl::close()
{
    dismissViewController(true);
}
