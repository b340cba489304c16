#include "accounts/screens/AccountTransferView.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "accounts/TransferDraft.h"
#include "accounts/screens/TransferDateView.h"
#include "interface/AppFrame.h"
#include "interface/AppTheme.h"
#include "interface/ConfirmAlert.h"
#include "interface/FailureText.h"
#include "interface/MessageAlert.h"
#include "interface/PopupLayout.h"
#include "interface/TextContrast.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/accounts/AccountScreenParts.h"
#include "interface/keypads/VXCalcButtonView.h"
#include "interface/keypads/VXDeciBoardView.h"
#include "store/IncomeExpDBInterface.h"
#include "store/ReminderOffsets.h"
#include "store/RepeatType.h"
#include "store/VXDateTimeUtils.h"

namespace {
using accountparts::addPopupFrame;
using accountparts::makeTextButton;
using accountparts::theme;
using accountparts::whileAlive;

constexpr double kTransferRowHeight = 50;
constexpr double kTransferMargin = 15;
constexpr double kTransferTopMargin = 60;
constexpr double kTransferMaximumWidth = 500;
constexpr double kPadHeight = 260;

// The amount icon of the currency `formatter` writes: the dollar sign wherever the amount shows one,
// the currency's own sign where the icon font has it, else a neutral note.
const char* amountIconName(const std::shared_ptr<base::NumberFormatter>& formatter)
{
    if (!formatter || formatter->stringFromNumber(base::Decimal()).find('$') != std::string::npos)
        return "ie_amount.png";
    static const std::pair<const char*, const char*> kSigns[]
        = { { "EUR", "ie_amount_euro" }, { "GBP", "ie_amount_pound" }, { "JPY", "ie_amount_yen" },
              { "CNY", "ie_amount_yuan" }, { "INR", "ie_amount_rupee" }, { "RUB", "ie_amount_ruble" },
              { "TRY", "ie_amount_lira" }, { "CHF", "ie_amount_franc" } };
    const auto code = formatter->currencyCode();
    for (const auto& [currency, icon] : kSigns)
        if (code == currency)
            return icon;
    return "ie_amount_other";
}

} // namespace

std::shared_ptr<AccountTransferView> AccountTransferView::make(
    const ui::Rect& frame, std::weak_ptr<AppFrame> root, const ui::Rect& rectFrame)
{
    auto view = std::make_shared<AccountTransferView>(frame);
    view->rootViewCtrl_ = std::move(root);
    view->rectFrame_ = rectFrame;
    view->date_ = base::Clock::now();
    view->recurring_ = RepeatType::all().front();
    view->recurring_until_ = view->date_;
    view->build();
    view->refreshFormatter();
    view->openInAnimation();
    view->traceRows();
    return view;
}

AccountTransferView::AccountTransferView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void AccountTransferView::build()
{
    auto self = std::static_pointer_cast<AccountTransferView>(sharedView());
    auto frame = addPopupFrame(*this, 10, 18);
    bgView_ = frame.cover;
    popupView_ = frame.card;
    navView_ = frame.titleBar;
    navLabel_ = frame.title;
    navLabel_->setText(base::L("Account Transfer"));
    cancelBtn_ = makeTextButton(base::L("Cancel"), "Avenir-Medium", 17, "AccountTransferView.cancel",
        whileAlive(self, &AccountTransferView::cancelButtonTapped));
    navView_->addSubview(cancelBtn_);
    doneBtn_ = makeTextButton(base::L("Done"), "Avenir-Medium", 17, "AccountTransferView.done",
        whileAlive(self, &AccountTransferView::doneButtonTapped));
    navView_->addSubview(doneBtn_);

    tableView_value_ = std::make_shared<ui::TableView>();
    tableView_value_->setRowHeight(kTransferRowHeight);
    tableView_value_->layer().setShadowColor(ui::Color::black());
    tableView_value_->layer().setShadowOffset({ 0, 3 });
    tableView_value_->layer().setShadowRadius(3);
    tableView_value_->layer().setShadowOpacity(0.1);
    tableView_value_->setAccessibilityIdentifier("AccountTransferView.table");
    tableView_value_->setAccessibilityLabel(base::L("Account Transfer"));
    tableView_value_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_value_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    popupView_->addSubview(tableView_value_);
    setColors();
}

void AccountTransferView::setColors()
{
    const auto current = theme();
    popupView_->setBackgroundColor(current->bg_color_set_.non_text_bg_color_);
    tableView_value_->setBackgroundColor(ui::Color::clear());
    navView_->setBackgroundColor(current->bg_color_set_.text_bg_color_);
    navLabel_->setTextColor(current->fg_color_set_.text_font_color_);
    cancelBtn_->setTitleColor(current->fg_color_set_.theme_font_color_);
    doneBtn_->setTitleColor(current->fg_color_set_.theme_font_color_);
}

void AccountTransferView::refreshFormatter()
{
    auto account = fromAccount_;
    if (!account) {
        if (auto root = rootViewCtrl_.lock())
            account = root->defaultAccount();
    }
    numFormatter_ = account ? AmountFormatter().getNumberFormatter(account) : nullptr;
    if (numFormatter_)
        numFormatter_->setMaximumFractionDigits(2);
    receivedFormatter_ = toAccount_ ? AmountFormatter().getNumberFormatter(toAccount_) : nullptr;
    if (receivedFormatter_)
        receivedFormatter_->setMaximumFractionDigits(2);
}

void AccountTransferView::traceRows() const
{
    std::string line = "Transfer sheet shows:";
    const auto titles = rowTitles();
    for (std::size_t row = 0; row < titles.size(); ++row)
        line += " " + titles[row] + " [" + rowValue(int(row)) + "]";
    base::trace(line);
}

bool AccountTransferView::isCrossCurrency() const
{
    return IncomeExpDBInterface::isCrossCurrencyTransfer(fromAccount_, toAccount_);
}

void AccountTransferView::layoutSubviews()
{
    const auto size = bounds().size;
    bgView_->setFrame({ { 0, 0 }, size });
    const double width = std::min(size.width - 2 * kTransferMargin, kTransferMaximumWidth);
    const double height = std::max(0.0, size.height - 2 * kTransferTopMargin);
    popupView_->setFrame({ { (size.width - width) / 2, kTransferTopMargin }, { width, height } });
    navView_->setFrame({ { 0, 0 }, { width, PopupLayout::kTitleBarHeight } });
    cancelBtn_->setFrame({ { 0, 0 }, { 90, PopupLayout::kTitleBarHeight } });
    doneBtn_->setFrame({ { width - 90, 0 }, { 90, PopupLayout::kTitleBarHeight } });
    navLabel_->setFrame({ { 90, 0 }, { width - 180, PopupLayout::kTitleBarHeight } });
    double pad = 0;
    if (amountDecimalPad_) {
        pad = std::min(kPadHeight, height - PopupLayout::kTitleBarHeight);
        amountDecimalPad_->setFrame({ { 0, height - pad }, { width, pad } });
    }
    // The keypad takes the foot of the popup and the rows the room above it: a list covered by the
    // keypad would lose the keys (and its ring) while the amount is typed.
    tableView_value_->setFrame({ { 0, PopupLayout::kTitleBarHeight + 10 },
        { width, std::max(0.0, height - PopupLayout::kTitleBarHeight - 10 - pad) } });
}

std::vector<std::string> AccountTransferView::rowTitles() const
{
    std::vector<std::string> titles;
    static const char* const kTitles[] = { "From", "To", "Amount", "Amount Received", "Date", "Recurring",
        "Recurring Until", "Notification", "Comments" };
    for (const auto row : visibleRows())
        titles.push_back(kTitles[int(row)]);
    return titles;
}

std::vector<AccountTransferView::Row> AccountTransferView::visibleRows() const
{
    std::vector<Row> rows { Row::From, Row::To, Row::Amount };
    if (isCrossCurrency())
        rows.push_back(Row::Received);
    rows.insert(rows.end(), { Row::Date, Row::Recurring });
    if (isTransferRepeat_)
        rows.push_back(Row::RecurringUntil);
    rows.insert(rows.end(), { Row::Notification, Row::Comments });
    return rows;
}

AccountTransferView::Row AccountTransferView::rowAt(int row) const
{
    const auto rows = visibleRows();
    return rows[std::size_t(std::clamp(row, 0, int(rows.size()) - 1))];
}

std::optional<ui::IndexPath> AccountTransferView::indexPathOf(Row row) const
{
    const auto rows = visibleRows();
    const auto found = std::find(rows.begin(), rows.end(), row);
    if (found == rows.end())
        return std::nullopt;
    return ui::IndexPath { 0, int(found - rows.begin()) };
}

std::string AccountTransferView::rowValue(int row) const
{
    switch (rowAt(row)) {
    case Row::From:
        return fromAccount_ ? fromAccount_->text("name") : std::string();
    case Row::To:
        return toAccount_ ? toAccount_->text("name") : std::string();
    case Row::Amount:
        return AmountFormatter::amountText(numFormatter_.get(), amount_);
    case Row::Received:
        return AmountFormatter::amountText(receivedFormatter_.get(), receivedAmount_);
    case Row::Date:
        return VXDateTimeUtils().stringFromDate(date_);
    case Row::Recurring:
        return base::L(recurring_.text());
    case Row::RecurringUntil:
        return isForever_ || !recurring_until_ ? base::L("Forever")
                                               : VXDateTimeUtils().stringFromDate(*recurring_until_);
    case Row::Notification:
        return base::L(notification_);
    case Row::Comments:
        return comments_;
    }
    return {};
}

std::string AccountTransferView::rowIconName(int row) const
{
    static const char* const kIcons[] = { "ie_account.png", "ie_account.png", "ie_amount.png", "ie_amount.png",
        "ie_date.png", "ie_recurring.png", "ie_recurring_until.png", "ie_notification.png", "ie_notes.png" };
    const auto shown = rowAt(row);
    if (shown == Row::Amount)
        return amountIconName(numFormatter_);
    if (shown == Row::Received)
        return amountIconName(receivedFormatter_);
    return kIcons[int(shown)];
}

int AccountTransferView::numberOfRowsInSection(ui::TableView&, int)
{
    return int(visibleRows().size());
}

std::optional<double> AccountTransferView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kTransferRowHeight;
}

std::shared_ptr<ui::TableViewCell> AccountTransferView::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    const auto current = theme();
    auto cell = ThemedTableViewCell::dequeue(
        tableView, "cellIdentifier", ui::TableViewCellStyle::Value1, [](ui::TableViewCell& made) {
            made.detailTextLabel().setFont(ui::Font::named("Avenir-Medium", 16));
            made.setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        });
    const auto row = rowAt(indexPath.row);
    // The row the keypad types into stands out in the selection colour while the keypad is up.
    const bool typedInto = amountDecimalPad_ && selectedRow_ == row;
    const auto background
        = typedInto ? current->common_color_set_.selection_color_ : current->bg_color_set_.text_bg_color_;
    cell->setBackgroundColor(background);
    cell->textLabel().setTextColor(readableTextColor(background, current->fg_color_set_.text_font_color_));
    cell->detailTextLabel().setTextColor(readableTextColor(background,
        typedInto ? current->fg_color_set_.text_font_color_ : current->fg_color_set_.detail_text_font_color_));
    cell->textLabel().setText(base::L(rowTitles()[std::size_t(indexPath.row)]));
    cell->detailTextLabel().setText(rowValue(indexPath.row));
    if (auto image = ui::Image::named(rowIconName(indexPath.row)))
        cell->imageView().setImage(image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    cell->imageView().setTintColor(current->fg_color_set_.theme_font_color_);
    return cell;
}

void AccountTransferView::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    closeDecimalPad();
    const auto row = rowAt(indexPath.row);
    selectedRow_ = row;
    const auto rows = visibleRows();
    base::trace(
        "Transfer row opened: " + rowTitles()[std::size_t(std::find(rows.begin(), rows.end(), row) - rows.begin())]);
    const ui::Rect frame { { 0, 0 }, bounds().size };
    auto anchor = tableView.convertRect(tableView.rectForRowAtIndexPath(indexPath), this);
    anchor.origin.x = 20;
    anchor.origin.y += 50;
    auto self = std::static_pointer_cast<AccountTransferView>(sharedView());
    switch (row) {
    case Row::From:
    case Row::To: {
        auto picker = SelectAccountView::make(frame, anchor, row == Row::From ? fromAccount_ : toAccount_);
        picker->setDelegate_(std::static_pointer_cast<SelectAccountViewDelegate>(self));
        ui::presentOverlay(*this, picker);
        break;
    }
    case Row::Amount:
    case Row::Received:
        amountDecimalPad_ = std::make_shared<VXDeciBoardView>();
        amountDecimalPad_->setDecimalDelegate_(std::static_pointer_cast<VXDeciBoardViewDelegate>(self));
        amountDecimalPad_->setAmount_(row == Row::Amount ? amount_ : receivedAmount_);
        popupView_->addSubview(amountDecimalPad_);
        setNeedsLayout();
        tableView.reloadData();
        break;
    case Row::Date:
    case Row::RecurringUntil: {
        const bool until = row == Row::RecurringUntil;
        const auto start = until ? recurring_until_.value_or(base::Clock::now()) : date_;
        std::weak_ptr<AccountTransferView> weak = self;
        ui::presentOverlay(*this, TransferDateView::make(frame, start, until, [weak](std::optional<base::Date> date) {
            if (auto popup = weak.lock())
                popup->didDateSelected(date);
        }));
        break;
    }
    case Row::Recurring:
        chooseFromList(base::L("Recurring"), RepeatType::allTexts(), std::string(recurring_.text()),
            &AccountTransferView::didSelectRecurringType);
        break;
    case Row::Notification:
        chooseFromList(base::L("Notification"), ReminderOffsets::choices(), notification_,
            &AccountTransferView::didSelectNotification);
        break;
    case Row::Comments: {
        std::weak_ptr<AccountTransferView> weak = self;
        // Save reads the field the alert is given below.
        auto typed = std::make_shared<std::weak_ptr<ui::TextField>>();
        auto alert = ConfirmAlert::make(
            { .title = base::L("Comments"), .goAhead = base::L("Save"), .confirmed = [weak, typed] {
                 auto popup = weak.lock();
                 if (auto field = typed->lock(); popup && field)
                     popup->didCommentsEntered(field->text());
             } });
        const auto current = comments_;
        alert->addTextFieldWithConfigurationHandler([current](ui::TextField& field) { field.setText(current); });
        *typed = alert->textFields().front();
        alert->show();
        break;
    }
    }
}

std::optional<ui::IndexPath> AccountTransferView::indexPathForRowTypedInto(ui::TableView&)
{
    if (!amountDecimalPad_ || !selectedRow_)
        return std::nullopt;
    return indexPathOf(*selectedRow_);
}

void AccountTransferView::endTypingIntoRow(ui::TableView&, const ui::IndexPath&)
{
    closeDecimalPad();
}

void AccountTransferView::chooseFromList(const std::string& title, const std::vector<std::string>& options,
    const std::string& current, void (AccountTransferView::*chosen)(const std::string&))
{
    std::weak_ptr<AccountTransferView> weak = std::static_pointer_cast<AccountTransferView>(sharedView());
    auto sheet = ui::AlertController::alertControllerWithTitle(title, "", ui::AlertControllerStyle::ActionSheet);
    for (const auto& option : options) {
        auto action = ui::AlertAction::actionWithTitle(
            base::L(option), ui::AlertActionStyle::Default, [weak, chosen, option](ui::AlertAction&) {
                if (auto popup = weak.lock())
                    (popup.get()->*chosen)(option);
            });
        sheet->addAction(action);
        // The menu opens on the current choice, as a picker does: Down steps to the next one.
        if (option == current)
            sheet->setPreferredAction(action);
    }
    sheet->addAction(ui::AlertAction::actionWithTitle(base::L("Cancel"), ui::AlertActionStyle::Cancel));
    sheet->show();
}

void AccountTransferView::closeDecimalPad()
{
    if (!amountDecimalPad_)
        return;
    amountDecimalPad_->removeFromSuperview();
    amountDecimalPad_.reset();
    setNeedsLayout();
    tableView_value_->reloadData();
    base::trace("Transfer keypad closed");
}

bool AccountTransferView::performDefaultAction()
{
    if (amountDecimalPad_)
        closeDecimalPad();
    else
        doneButtonTapped();
    return true;
}

bool AccountTransferView::performCancelAction()
{
    if (amountDecimalPad_)
        closeDecimalPad();
    else
        cancelButtonTapped();
    return true;
}

bool AccountTransferView::typeIntoScreen(const std::string& text)
{
    // A digit goes where the ring is: a button the keys were moved to takes none, and the amount
    // the user left stays as it is.
    if (auto* host = window(); host && host->keyboardFocus().isRingShown()) {
        auto* focused = host->keyboardFocus().focusedView();
        if (focused && focused != tableView_value_.get() && !focused->isDescendantOfView(tableView_value_.get()))
            return false;
    }
    // Digits typed on the sheet go into its amount, as on the add screen: the keypad opens.
    if (!amountDecimalPad_) {
        const auto amountRow = indexPathOf(Row::Amount);
        if (!amountRow || !VXCalcButtonView::isCalculatorText(text))
            return false;
        didSelectRowAtIndexPath(*tableView_value_, *amountRow);
    }
    if (!amountDecimalPad_ || !amountDecimalPad_->typeText(text))
        return false;
    // What is typed shows where it goes: the keys and their ring come to the row typed into,
    // wherever on the sheet they were.
    const auto typedInto = indexPathForRowTypedInto(*tableView_value_);
    auto* host = window();
    if (typedInto && host) {
        auto& focus = host->keyboardFocus();
        if (focus.focusedView() != tableView_value_.get() || tableView_value_->indexPathForKeyRow() != typedInto) {
            tableView_value_->selectRowAtIndexPath(*typedInto, false, ui::TableViewScrollPosition::None);
            tableView_value_->deselectRowAtIndexPath(*typedInto, false);
            (void)focus.focus(*tableView_value_);
        }
    }
    return true;
}

bool AccountTransferView::handleOwnKey(const ui::KeyEvent& event)
{
    // Ctrl+S and Ctrl+Enter save from the open keypad too, with the amount it shows.
    const bool save = event.control && !event.alt && !event.shift
        && (event.key == ui::Key::Return || (event.key == ui::Key::Character && event.character == U's'));
    if (save && amountDecimalPad_) {
        closeDecimalPad();
        doneButtonTapped();
        return true;
    }
    return amountDecimalPad_ && amountDecimalPad_->handleKey(event);
}

void AccountTransferView::didSelectAccount(const std::shared_ptr<AccountRecord>& account)
{
    const auto receivedCurrency = toAccount_ ? toAccount_->text("currencyCode") : std::string();
    if (selectedRow_ == Row::From)
        fromAccount_ = account;
    else
        toAccount_ = account;
    // An amount received was typed in the old target's currency; it means nothing in another.
    if (!toAccount_ || toAccount_->text("currencyCode") != receivedCurrency)
        receivedAmount_ = base::Decimal();
    refreshFormatter();
    tableView_value_->reloadData();
    traceRows();
}

void AccountTransferView::didAmountEntered(const base::Decimal& amount)
{
    if (selectedRow_ == Row::Received)
        receivedAmount_ = amount;
    else
        amount_ = amount;
    tableView_value_->reloadData();
    traceRows();
}

void AccountTransferView::didDateSelected(std::optional<base::Date> date)
{
    if (selectedRow_ == Row::Date) {
        if (date)
            date_ = *date;
    } else if (selectedRow_ == Row::RecurringUntil) {
        isForever_ = !date;
        recurring_until_ = date;
    }
    tableView_value_->reloadData();
    traceRows();
}

void AccountTransferView::didSelectRecurringType(const std::string& type)
{
    recurring_ = RepeatType::fromText(type).value_or(RepeatType::None);
    isTransferRepeat_ = recurring_.repeats();
    tableView_value_->reloadData();
    traceRows();
}

void AccountTransferView::didSelectNotification(const std::string& notification)
{
    notification_ = notification;
    tableView_value_->reloadData();
    traceRows();
}

void AccountTransferView::didCommentsEntered(const std::string& comments)
{
    comments_ = comments;
    tableView_value_->reloadData();
    traceRows();
}

void AccountTransferView::showMessage(const std::string& message)
{
    MessageAlert::show("", message);
}

void AccountTransferView::showFailure(const base::Status& failure)
{
    MessageAlert::show("", FailureText::of(FailureText::Operation::SaveTransfer, failure));
}

void AccountTransferView::doneButtonTapped()
{
    if (closing_ || booking_.isSaving())
        return; // one save at a time: the first one's answer decides
    closeDecimalPad();
    TransferDraft draft;
    draft.fromAccount_ = fromAccount_;
    draft.toAccount_ = toAccount_;
    draft.amount_ = amount_;
    draft.receivedAmount_ = receivedAmount_;
    draft.date_ = date_;
    draft.recurringType_ = recurring_;
    draft.recurringUntil_ = isForever_ ? std::nullopt : recurring_until_;
    draft.notification_ = notification_;
    draft.comments_ = comments_;
    if (auto refusal = draft.refusal(); !refusal.empty()) {
        showMessage(refusal);
        return;
    }
    (void)booking_.start(draft, std::static_pointer_cast<AccountTransferView>(sharedView()), "AccountTransferView");
}

void AccountTransferView::transferBooked()
{
    closeInAnimation();
}

void AccountTransferView::showSaving(bool saving)
{
    doneBtn_->setTitle(saving ? base::L("Saving…") : base::L("Done"));
    doneBtn_->setEnabled(!saving);
    cancelBtn_->setEnabled(!saving);
    tableView_value_->setUserInteractionEnabled(!saving);
}

void AccountTransferView::cancelButtonTapped()
{
    if (booking_.isSaving())
        return; // the save under way ends within the store's bound, and then says how it went
    closeDecimalPad();
    // What the user typed (an amount, a comment) is not thrown away without a word, as in the
    // app's other popups.
    if (amount_.isZero() && comments_.empty()) {
        closeInAnimation();
        return;
    }
    std::weak_ptr<AccountTransferView> weak = std::static_pointer_cast<AccountTransferView>(sharedView());
    ConfirmAlert::show({ .title = base::L("Discard what you typed?"),
        .goAhead = base::L("Discard"),
        .confirmed =
            [weak] {
                if (auto sheet = weak.lock())
                    sheet->closeInAnimation();
            },
        .tone = ConfirmAlert::Tone::Destructive,
        .backOut = base::L("Keep Editing") });
}

void AccountTransferView::openInAnimation()
{
    popupView_->setTransform(ui::AffineTransform::makeScale(0.4, 0.4));
    bgView_->setBackgroundColor(ui::Color::clear());
    std::weak_ptr<AccountTransferView> weak = std::static_pointer_cast<AccountTransferView>(sharedView());
    ui::Animator::animateWithDurationUsingSpring(0.7, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear, [weak] {
        if (auto popup = weak.lock()) {
            popup->popupView_->setTransform(ui::AffineTransform::identity());
            popup->bgView_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
        }
    });
}

void AccountTransferView::closeInAnimation()
{
    if (closing_)
        return;
    closing_ = true;
    auto self = std::static_pointer_cast<AccountTransferView>(sharedView());
    ui::Animator::animateWithDurationUsingSpring(
        0.7, 0, 0.8, 0.5, ui::AnimationOptions::CurveLinear,
        [self] {
            self->popupView_->setTransform(ui::AffineTransform::makeScale(0.2, 0.2));
            self->popupView_->setAlpha(0);
            self->bgView_->setBackgroundColor(ui::Color::clear());
        },
        [self](bool) { self->removeFromSuperview(); });
}
