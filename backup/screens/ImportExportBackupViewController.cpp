#include "backup/screens/ImportExportBackupViewController.h"

#include "platform/base/DateFormatter.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include "backup/RestoreBackedUpData.h"
#include "backup/screens/detail/ScreenParts.h"
#include "interface/AppCentral.h"
#include "interface/AppThemeConfig.h"
#include "interface/FailureText.h"
#include "interface/LoaderView.h"
#include "interface/MessageAlert.h"
#include "interface/TextContrast.h"
#include "interface/TextHeight.h"
#include "interface/ThemedTableViewCell.h"
#include "interface/VXMailViewController.h"
#include "interface/VlxButton.h"

namespace {

constexpr double kButtonWidth = 250;
constexpr double kButtonHeight = 100;
constexpr double kButtonTop = 20;
constexpr double kContentHeight = 550;
constexpr double kBackupHeaderHeight = 30;
constexpr double kLabelX = 20;
constexpr double kRowPadding = 10; // above and below each text
constexpr double kLabelInset = 70; // the labels are the screen width less this
constexpr int kTextTag = 1;
constexpr const char* kTextFont = "Avenir-Medium";
constexpr double kTextSize = 15;

void addCardShadow(ui::View& view)
{
    view.layer().setShadowColor(ui::Color::black());
    view.layer().setShadowOpacity(0.1);
    view.layer().setShadowRadius(3);
    view.layer().setShadowOffset({ 0, 3 });
}

} // namespace

ImportExportBackupViewController::ImportExportBackupViewController()
{
    setTitle(base::L("Backup / Restore"));
}

std::string ImportExportBackupViewController::emailBody()
{
    return base::L(
        "To restore the transactions in this backup file: \n\n 1. Save the attached backup file (%@) on "
        "your computer.\n\n 2. Open it with Tallibo Expense Tracker: double-click it in your file manager, or run "
        "\"tallibo --open\" with the file.\n\n 3. Answer Yes when Tallibo asks whether to restore it.\n\n 4. "
        "Restoring merges the backup into the data already in the app: the accounts, transactions and categories "
        "the app does not have yet are added, nothing is added twice, and nothing is deleted.",
        { kAttachmentName });
}

std::string ImportExportBackupViewController::subjectForDate(base::Date now)
{
    base::DateFormatter formatter;
    formatter.setDateStyle(base::DateStyle::Short);
    formatter.setTimeStyle(base::DateStyle::Short);
    return base::L("%@ Backup - %@", { "Tallibo", formatter.stringFromDate(now) });
}

double ImportExportBackupViewController::calculateHeight(const std::string& text) const
{
    return TextHeight::findHeightForText(text, cellLblWt_, ui::Font::named(kTextFont, kTextSize));
}

void ImportExportBackupViewController::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdge::None);
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);
    backup::screens::detail::addBarBottomLine(*this);
    const double width = view()->bounds().size.width;
    const double height = view()->bounds().size.height;

    scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect { {}, { width, height } });
    scrollView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleHeight);
    scrollView_->setAlwaysBounceVertical(true);
    scrollView_->setContentSize({ width, kContentHeight });
    view()->addSubview(scrollView_);

    // The big button: the envelope over its caption on a card.
    backupButton_ = std::make_shared<VlxButton>(
        ui::Rect { { (width - kButtonWidth) / 2, kButtonTop }, { kButtonWidth, kButtonHeight } });
    backupButton_->setAccessibilityIdentifier(kBackupButtonId);
    backupButton_->setBackgroundColor(theme->bg_color_set_.text_bg_color_);
    backupButton_->layer().setCornerRadius(10);
    addCardShadow(*backupButton_);
    if (auto image = ui::Image::named("backupEmail.png")) {
        auto templateImage = image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate);
        backupButton_->setImage(templateImage);
        backupButton_->setImage(templateImage, ui::ControlState::Highlighted);
    }
    backupButton_->setTintColor(theme->fg_color_set_.theme_font_color_);
    backupButton_->setImageEdgeInsets({ 0, 0, 26, 0 });
    auto caption = std::make_shared<ui::Label>(ui::Rect { { 0, kButtonHeight - 32 }, { kButtonWidth, 22 } });
    caption->setText(base::L("Email Backup"));
    caption->setFont(ui::Font::named("Avenir-Heavy", 16));
    caption->setTextColor(theme->fg_color_set_.theme_font_color_);
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setUserInteractionEnabled(false);
    backupButton_->addSubview(caption);
    std::weak_ptr<ui::ViewController> weak = sharedController();
    backupButton_->addAction(
        [weak](ui::Control&) {
            if (auto self = std::static_pointer_cast<ImportExportBackupViewController>(weak.lock()))
                self->exportBackup();
        },
        ui::ControlEvents::TouchUpInside);
    scrollView_->addSubview(backupButton_);

    backupLblText_ = base::L(
        "This page is to take a backup of all your transactions in this app.\n\nOnce you tap \"Email Backup\" "
        "Button, all of your data in this app, shall be sent as an email to have as a backup on your MAC or PC.");
    restoreLblText_ = base::L(
        "Whenever you need to restore this data, send this restore file with extn(.tbk) to receive it your email "
        "account.\n\nWhen you tap the attached backup file, it shall be restored in your application again.");
    cellLblWt_ = float(width - kLabelInset);
    cellHeight1_ = calculateHeight(backupLblText_);
    cellHeight2_ = calculateHeight(restoreLblText_);

    auto self = std::static_pointer_cast<ImportExportBackupViewController>(sharedController());
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect { { 0, kButtonTop + kButtonHeight }, { width, height - kButtonHeight } },
        ui::TableViewStyle::InsetGrouped);
    addCardShadow(*tableView_);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorColor(theme->bg_color_set_.non_text_bg_color_);
    tableView_->setScrollEnabled(false);
    tableView_->setAllowsSelection(false); // two paragraphs to read, nothing to pick
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    scrollView_->addSubview(tableView_);

    loadingView_ = std::make_shared<LoaderView>(LoaderView::centredFrame({ width, height }));
    loadingView_->setUserInteractionEnabled(false);
    view()->addSubview(loadingView_);

    backup::screens::detail::setBackButton(*this, isPresented_ ? "Done" : "Back");
}

void ImportExportBackupViewController::backButtonTapped()
{
    if (isPresented_) {
        dismissViewController(true);
        return;
    }
    if (auto* navigation = navigationController(); navigation && navigation->viewControllers().size() > 1)
        (void)navigation->popViewControllerAnimated(true);
}

int ImportExportBackupViewController::numberOfSectionsInTableView(ui::TableView&)
{
    return 2;
}

int ImportExportBackupViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return 1;
}

std::optional<double> ImportExportBackupViewController::heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath)
{
    return (indexPath.section == 0 ? cellHeight1_ : cellHeight2_) + 2 * kRowPadding;
}

std::optional<double> ImportExportBackupViewController::heightForHeaderInSection(ui::TableView&, int)
{
    return kBackupHeaderHeight;
}

std::optional<double> ImportExportBackupViewController::heightForFooterInSection(ui::TableView&, int)
{
    return 0;
}

std::shared_ptr<ui::View> ImportExportBackupViewController::viewForHeaderInSection(
    ui::TableView& tableView, int section)
{
    auto theme = AppThemeConfig::instance().getTheme();
    double width = tableView.bounds().size.width;
    auto header = std::make_shared<ui::View>(ui::Rect { {}, { width, kBackupHeaderHeight } });
    auto label = std::make_shared<ui::Label>(ui::Rect { { 15, 0 }, { width - 30, kBackupHeaderHeight } });
    label->setFont(ui::Font::named(kTextFont, kTextSize));
    // A faded title, as faded as still reads on the screen's background.
    label->setTextColor(readableTextColor(
        theme->bg_color_set_.non_text_bg_color_, theme->fg_color_set_.detail_text_font_color_.withAlpha(0.56)));
    label->setText(base::L(section == 0 ? "BACKUP" : "RESTORE"));
    header->addSubview(label);
    return header;
}

std::shared_ptr<ui::TableViewCell> ImportExportBackupViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    auto cell = ThemedTableViewCell::dequeue(
        tableView, "kCell", ui::TableViewCellStyle::Default, [](ui::TableViewCell& made) {
            made.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            auto label = std::make_shared<ui::Label>(ui::Rect {});
            label->setTag(kTextTag);
            label->setFont(ui::Font::named(kTextFont, kTextSize));
            label->setNumberOfLines(0);
            label->setTextAlignment(ui::TextAlignment::Justified);
            label->setBackgroundColor(ui::Color::clear());
            made.contentView().addSubview(label);
        });
    if (auto* label = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kTextTag))) {
        double height = indexPath.section == 0 ? cellHeight1_ : cellHeight2_;
        label->setFrame({ { kLabelX, kRowPadding }, { cellLblWt_, height } });
        label->setTextColor(AppThemeConfig::instance().getTheme()->fg_color_set_.text_font_color_);
        label->setText(indexPath.section == 0 ? backupLblText_ : restoreLblText_);
    }
    return cell;
}

void ImportExportBackupViewController::showMessage(const std::string& message)
{
    MessageAlert::show("", message);
}

void ImportExportBackupViewController::exportBackup()
{
    if (exporting_)
        return;
    exporting_ = true;
    loadingView_->showLoader();
    std::weak_ptr<ui::ViewController> weak = sharedController();
    base::Dispatch::global().async([weak] {
        base::Status error;
        auto bytes = RestoreBackedUpData::instance().generateBackupZipData(error);
        std::shared_ptr<std::string> archive;
        if (bytes)
            archive = std::make_shared<std::string>(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        else
            base::log("The backup could not be made: " + error.message());
        base::Dispatch::main().async([weak, archive, failure = error] {
            if (auto self = std::static_pointer_cast<ImportExportBackupViewController>(weak.lock()))
                self->backupBuilt(archive, failure);
        });
    });
}

void ImportExportBackupViewController::backupBuilt(std::shared_ptr<std::string> archive, const base::Status& failure)
{
    exporting_ = false;
    if (!archive) {
        loadingView_->hideLoader();
        showMessage(FailureText::of(FailureText::Operation::BackupToSend, failure));
        return;
    }
    auto* top = AppCentral::instance().currentTopViewController();
    if (!top) {
        loadingView_->hideLoader();
        return;
    }
    auto mail = std::make_shared<VXMailViewController>(
        subjectForDate(base::Date::now()), emailBody(), base::L("Email Backup"), std::vector<std::string> {});
    mail->setMailDelegate_(std::static_pointer_cast<ImportExportBackupViewController>(sharedController()));
    mail->composer().addAttachmentData(std::move(*archive), RestoreBackedUpData::kMimeType, kAttachmentName);
    auto navigation = ui::NavigationController::withRootViewController(mail);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    navigation->navigationBar().setTintColor(AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_);
    std::weak_ptr<LoaderView> loader = loadingView_;
    top->presentViewController(navigation, true, [loader] {
        if (auto view = loader.lock())
            view->hideLoader();
    });
}
