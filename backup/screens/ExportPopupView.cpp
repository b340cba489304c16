#include "backup/screens/ExportPopupView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "backup/screens/CsvExportJob.h"
#include "backup/screens/ExportCard.h"
#include "backup/screens/SelectExportAccountListView.h"
#include "backup/screens/SelectPeriodView.h"
#include "backup/screens/SelectTransactionView.h"
#include "backup/screens/detail/ScreenParts.h"
#include "interface/AppThemeConfig.h"
#include "interface/LoaderView.h"
#include "interface/MessageAlert.h"
#include "interface/PopupLayout.h"
#include "interface/TextContrast.h"
#include "store/AccountManager.h"

namespace {
constexpr double kRowHeight = ExportCard::kRowHeight;
constexpr double kTextInset = ExportCard::kTextInset;
constexpr double kBottomMargin = 20;
constexpr double kArrowSize = 14;
// Between a row's title and its value, and the least share of the row's text room a title keeps.
constexpr double kValueGap = 12;
constexpr double kLeastTitleShare = 0.4;
constexpr double kDetailHeight = 44;
constexpr double kSendWidth = 280;
constexpr double kSendHeight = 48;
constexpr int kTitleTag = 1;
constexpr int kValueTag = 2;
constexpr int kArrowTag = 3;
constexpr ui::Color kChevronGrey = ui::Color::fromRGBA8(142, 142, 147); // the rows' chevron in its design
constexpr int kLineTag = 4;
// The green of the send control, as dark as white needs to read on it (contrast works both ways:
// the green a white text reads on is the green that reads on white).
const ui::Color kSendGreen = readableTextColor(ui::Color::white(), { 0x40 / 255.0, 0xa1 / 255.0, 0x10 / 255.0, 1 });

using backup::screens::detail::mediumDate;

} // namespace

ExportPopupView::ExportPopupView(
    const ui::Rect& frame, const ui::Rect& rectFrame, std::weak_ptr<AppFrame> rootViewCtr, const Texts& texts)
    : ui::View(frame)
    , rectFrame_(rectFrame)
    , identifier_(texts.identifier)
    , titleArr_ { "Account", "Period", "Transaction Type" }
    , rootViewCtrl_(std::move(rootViewCtr))
{
    auto card = ExportCard::add(*this, texts.title, identifier_, [this] { cancelButtonTapped(); });
    bgView_ = card.cover;
    popupView_ = card.card;
    navView_ = card.titleBar;
    navLabel_ = card.title;
    cancelBtn_ = card.cancel;
    tableView_ = ExportCard::makeRowsArea();
    popupView_->addSubview(tableView_);

    uploadDetailLbl_ = std::make_shared<ui::Label>();
    uploadDetailLbl_->setText(texts.detail);
    uploadDetailLbl_->setFont(ui::Font::named("Avenir-Book", 15));
    uploadDetailLbl_->setTextAlignment(ui::TextAlignment::Center);
    popupView_->addSubview(uploadDetailLbl_);

    sendBtn_ = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    // Enter sends (performDefaultAction): the focus starts on the button that says so.
    sendBtn_->setKeyRole(ui::KeyRole::Default);
    sendBtn_->setTitle(texts.send);
    sendBtn_->setAccessibilityIdentifier(identifier_ + ".send");
    sendBtn_->titleLabel().setFont(ui::Font::named("Avenir-Medium", 20));
    sendBtn_->setTitleColor(ui::Color::white());
    sendBtn_->setBackgroundColor(kSendGreen);
    sendBtn_->layer().setCornerRadius(2);
    sendBtn_->addAction(
        [this](ui::Control&) {
            if (!closing_ && !exporting_)
                sendButtonTapped();
        },
        ui::ControlEvents::TouchUpInside);
    popupView_->addSubview(sendBtn_);

    loaderView_ = std::make_shared<LoaderView>(ui::Rect { { 0, 0 }, frame.size });
    addSubview(loaderView_);

    updateView();
}

ExportCard ExportPopupView::card() const
{
    return { bgView_, popupView_, navView_, navLabel_, cancelBtn_ };
}

void ExportPopupView::setColors()
{
    card().setColors();
    // The detail line is a little fainter than the theme's detail colour, never too faint to read.
    auto theme = AppThemeConfig::instance().getTheme();
    uploadDetailLbl_->setTextColor(readableTextColor(
        theme->bg_color_set_.non_text_bg_color_, theme->fg_color_set_.detail_text_font_color_.withAlpha(0.8)));
    reloadData();
}

void ExportPopupView::updateView()
{
    if (!selectedAccount_) {
        auto frame = rootViewCtrl_.lock();
        selectedAccount_ = frame ? frame->defaultAccount() : nullptr;
        if (!selectedAccount_)
            selectedAccount_ = AccountManager().getDefaultAccount();
    }
    reloadData();
}

std::vector<std::string> ExportPopupView::rowValues() const
{
    std::string account = isAllAccountSelected_ ? base::L("All")
        : selectedAccount_                      ? selectedAccount_->text("name")
                                                : std::string();
    std::string period = isCustomRange_ && selectedStartDate_ && selectedEndDate_
        ? mediumDate(*selectedStartDate_) + " - " + mediumDate(*selectedEndDate_)
        : base::L(selectedPeriod_);
    return { account, period, base::L(selectedTransactionType_) };
}

void ExportPopupView::reloadData()
{
    for (auto& row : rows_)
        row->removeFromSuperview();
    rows_.clear();
    auto theme = AppThemeConfig::instance().getTheme();
    auto values = rowValues();
    for (std::size_t index = 0; index < titleArr_.size(); ++index) {
        auto row = ExportCard::makeRow(identifier_, int(index));
        auto title = std::make_shared<ui::Label>();
        title->setTag(kTitleTag);
        title->setText(base::L(titleArr_[index]));
        title->setFont(ui::Font::named("Avenir-Medium", 16));
        title->setTextColor(theme->fg_color_set_.text_font_color_);
        auto value = std::make_shared<ui::Label>();
        value->setTag(kValueTag);
        value->setText(values[index]);
        value->setFont(ui::Font::named("Avenir-Medium", 16));
        value->setTextColor(theme->fg_color_set_.theme_font_color_);
        value->setTextAlignment(ui::TextAlignment::Right);
        auto arrow = std::make_shared<ui::ImageView>();
        if (auto chevron = ui::Image::named("rightArrow"))
            arrow->setImage(chevron->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
        // The chevron's grey, as dark (or light) as an icon needs to be on the row.
        arrow->setTintColor(
            readableTextColor({ theme->bg_color_set_.text_bg_color_ }, kChevronGrey, kMinimumIconContrast));
        arrow->setTag(kArrowTag);
        auto line = ExportCard::makeHairline();
        line->setTag(kLineTag);
        for (const std::shared_ptr<ui::View>& child :
            std::initializer_list<std::shared_ptr<ui::View>> { title, value, arrow, line }) {
            child->setUserInteractionEnabled(false);
            row->addSubview(child);
        }
        int rowIndex = int(index);
        row->addAction(
            [this, rowIndex](ui::Control&) {
                if (closing_ || exporting_)
                    return;
                if (rowIndex == 0)
                    showAccountView(rowIndex);
                else if (rowIndex == 1)
                    showSelectPeriodView(rowIndex);
                else
                    showTransactionView(rowIndex);
            },
            ui::ControlEvents::TouchUpInside);
        tableView_->addSubview(row);
        rows_.push_back(row);
    }
    setNeedsLayout();
}

void ExportPopupView::layoutSubviews()
{
    loaderView_->setFrame(bounds());
    double tableHeight = kRowHeight * double(rows_.size());
    double width = card().layout(
        bounds(), PopupLayout::kTitleBarHeight + tableHeight + kDetailHeight + kSendHeight + kBottomMargin);
    tableView_->setFrame({ { 0, PopupLayout::kTitleBarHeight }, { width, tableHeight } });
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        auto& row = rows_[index];
        row->setFrame({ { 0, kRowHeight * double(index) }, { width, kRowHeight } });
        // The title takes its own width from the left and the value the rest, up to the chevron: a
        // long value (a custom range's two dates) shows whole beside a short title. Where both do
        // not fit, the title gives way down to kLeastTitleShare of the room.
        double valueRight = width - 2 * kTextInset - kArrowSize;
        double room = valueRight - kTextInset;
        auto* titleLabel = static_cast<ui::Label*>(row->viewWithTag(kTitleTag));
        auto* valueLabel = static_cast<ui::Label*>(row->viewWithTag(kValueTag));
        double titleWidth = std::ceil(titleLabel->sizeThatFits({ 0, 0 }).width);
        double valueWidth = std::ceil(valueLabel->sizeThatFits({ 0, 0 }).width);
        titleWidth = std::min(titleWidth, std::max(room - kValueGap - valueWidth, room * kLeastTitleShare));
        double valueX = kTextInset + titleWidth + kValueGap;
        for (auto& child : row->subviews()) {
            switch (child->tag()) {
            case kTitleTag:
                child->setFrame({ { kTextInset, 0 }, { titleWidth, kRowHeight } });
                break;
            case kValueTag:
                child->setFrame({ { valueX, 0 }, { std::max(0.0, valueRight - valueX), kRowHeight } });
                break;
            case kArrowTag:
                child->setFrame(
                    { { width - kTextInset - kArrowSize, (kRowHeight - kArrowSize) / 2 }, { kArrowSize, kArrowSize } });
                break;
            default:
                child->setFrame(ExportCard::hairlineFrame(width));
            }
        }
    }
    double below = PopupLayout::kTitleBarHeight + tableHeight;
    uploadDetailLbl_->setFrame({ { kTextInset, below }, { width - 2 * kTextInset, kDetailHeight } });
    double sendWidth = std::min(kSendWidth, width - 2 * kTextInset);
    sendBtn_->setFrame({ { (width - sendWidth) / 2, below + kDetailHeight }, { sendWidth, kSendHeight } });
}

ui::Rect ExportPopupView::chooserRect(int row) const
{
    auto rowFrame = tableView_->convertRect(
        { { 0, kRowHeight * row }, { tableView_->bounds().size.width, kRowHeight } }, popupView_.get());
    return { { 20, rowFrame.origin.y + kRowHeight + bottomMargin_ }, rowFrame.size };
}

void ExportPopupView::showAccountView(int row)
{
    auto chooser = SelectExportAccountListView::create(
        { { 0, 0 }, bounds().size }, chooserRect(row), isAllAccountSelected_, selectedAccount_);
    chooser->setDelegate_(std::shared_ptr<SelectExportAccountListDelegate>(sharedView(), this));
    ui::presentOverlay(*bgView_, chooser);
}

void ExportPopupView::showSelectPeriodView(int row)
{
    auto chooser = SelectPeriodView::create({ { 0, 0 }, bounds().size }, chooserRect(row));
    chooser->setDelegate_(std::shared_ptr<SelectPeriodViewDelegate>(sharedView(), this));
    chooser->setSelectedPeriod(selectedPeriod_, isCustomRange_, isCustomRange_ ? selectedStartDate_ : std::nullopt,
        isCustomRange_ ? selectedEndDate_ : std::nullopt);
    ui::presentOverlay(*bgView_, chooser);
}

void ExportPopupView::showTransactionView(int row)
{
    auto chooser
        = SelectTransactionView::create({ { 0, 0 }, bounds().size }, chooserRect(row), selectedTransactionType_);
    chooser->setDelegate_(std::shared_ptr<SelectTransactionViewDelegate>(sharedView(), this));
    ui::presentOverlay(*bgView_, chooser);
}

void ExportPopupView::didSelectAccount(const std::shared_ptr<AccountRecord>& account)
{
    isAllAccountSelected_ = false;
    selectedAccount_ = account;
    reloadData();
}

void ExportPopupView::didSelectAllAccount()
{
    isAllAccountSelected_ = true;
    reloadData();
}

void ExportPopupView::didSelectePeriodType(const std::string& period)
{
    base::trace("Export period chosen: " + period);
    isCustomRange_ = false;
    selectedPeriod_ = period;
    reloadData();
}

void ExportPopupView::didSelectPeriodRangeWithStartDate(base::Date startDate, base::Date endDate)
{
    selectedStartDate_ = startDate;
    selectedEndDate_ = endDate;
    isCustomRange_ = true;
    selectedPeriod_ = mediumDate(startDate) + " - " + mediumDate(endDate);
    reloadData();
}

void ExportPopupView::didSelectTransaction(const std::string& transactionType)
{
    selectedTransactionType_ = transactionType;
    reloadData();
}

void ExportPopupView::cancelButtonTapped()
{
    closeInAnimation();
}

std::vector<std::shared_ptr<AccountRecord>> ExportPopupView::exportedAccounts() const
{
    if (isAllAccountSelected_)
        return AccountManager().getAccountList();
    if (selectedAccount_)
        return { selectedAccount_ };
    return {};
}

void ExportPopupView::generateCSV(std::function<void(const base::Status&, std::string data)> done)
{
    if (exporting_ || closing_)
        return;
    exporting_ = true;
    loaderView_->showLoader();

    // The choices, never the names of accounts or people, go to the log.
    base::trace("Period " + (isCustomRange_ ? std::string("custom range") : selectedPeriod_));
    base::trace("Transaction type " + selectedTransactionType_);
    base::Date start = selectedStartDate_.value_or(base::Date::now());
    base::Date end = selectedEndDate_.value_or(base::Date::now());
    if (isCustomRange_) {
        base::trace("Start date " + mediumDate(start));
        base::trace("End date " + mediumDate(end));
    }
    // A custom range reaches the export under a text that names no fixed period.
    std::string period = isCustomRange_ ? mediumDate(start) + " - " + mediumDate(end) : selectedPeriod_;

    // The export reads the whole store; it runs away from the main thread so the window keeps
    // drawing.
    std::weak_ptr<ui::View> weak = sharedView();
    CsvExportJob::run(exportedAccounts(), period, selectedTransactionType_, start, end,
        [weak, done = std::move(done)](const base::Status& status, std::string data) {
            auto view = std::static_pointer_cast<ExportPopupView>(weak.lock());
            if (!view)
                return;
            view->exporting_ = false;
            done(status, std::move(data));
        });
}

void ExportPopupView::showMessage(const std::string& message)
{
    MessageAlert::show("", message);
}

ui::ViewController* ExportPopupView::currentTopViewController() const
{
    auto* hostWindow = window();
    if (!hostWindow)
        return nullptr;
    auto* top = dynamic_cast<ui::ViewController*>(hostWindow->rootViewController());
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}
