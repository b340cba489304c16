#include "interface/VXMailViewController.h"

#include <sstream>

#include "platform/base/Dispatch.h"
#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include "interface/AppThemeConfig.h"
#include "interface/ConfirmAlert.h"
#include "interface/NavBarTitleLabel.h"

namespace {

constexpr double kMargin = 16;
constexpr double kRowHeight = 44;

std::vector<std::string> splitAddresses(const std::string& text)
{
    std::vector<std::string> addresses;
    std::stringstream stream(text);
    std::string address;
    while (std::getline(stream, address, ',')) {
        auto first = address.find_first_not_of(' ');
        auto last = address.find_last_not_of(' ');
        if (first != std::string::npos)
            addresses.push_back(address.substr(first, last - first + 1));
    }
    return addresses;
}

std::string joinAddresses(const std::vector<std::string>& addresses)
{
    std::string text;
    for (const auto& address : addresses)
        text += (text.empty() ? "" : ", ") + address;
    return text;
}

} // namespace

VXMailViewController::VXMailViewController(const std::string& subject, const std::string& emailText,
    const std::string& title, const std::vector<std::string>& toAddress)
    : body_(emailText)
    , darkStyle_(AppThemeConfig::instance().isDarkThemeSelected())
{
    composer_.setToRecipients(toAddress);
    composer_.setSubject(subject);
    composer_.setMessageBody(emailText);
    setTitle(title);
    setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
}

void VXMailViewController::viewDidLoad()
{
    auto theme = AppThemeConfig::instance().getTheme();
    view()->setBackgroundColor(theme->bg_color_set_.non_text_bg_color_);

    auto titleLabel = std::make_shared<NavBarTitleLabel>();
    titleLabel->setText(title());
    navigationItem().setTitleView(titleLabel);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withTitle(
        base::L("Cancel"), ui::BarButtonItemStyle::Plain, [this](ui::BarButtonItem&) { cancelTapped(); }));
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withTitle(
        base::L("Send"), ui::BarButtonItemStyle::Done, [this](ui::BarButtonItem&) { sendTapped(); }));

    double width = view()->bounds().size.width - 2 * kMargin;
    toField_ = std::make_shared<ui::TextField>(ui::Rect { { kMargin, kMargin }, { width, kRowHeight } });
    toField_->setPlaceholder(base::L("To"));
    toField_->setTextColor(theme->fg_color_set_.text_font_color_);
    toField_->setPlaceholderColor(theme->fg_color_set_.detail_text_font_color_);
    toField_->setText(joinAddresses(composer_.toRecipients()));
    toField_->setAccessibilityIdentifier("MailTo");
    view()->addSubview(toField_);

    subjectLabel_ = std::make_shared<ui::Label>(ui::Rect { { kMargin, kMargin + kRowHeight }, { width, kRowHeight } });
    subjectLabel_->setText(composer_.subject());
    subjectLabel_->setFont(ui::Font::named("Avenir-Heavy", 16));
    subjectLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    view()->addSubview(subjectLabel_);

    double bodyTop = kMargin + 2 * kRowHeight;
    bodyLabel_ = std::make_shared<ui::Label>(
        ui::Rect { { kMargin, bodyTop }, { width, view()->bounds().size.height - bodyTop - kMargin } });
    bodyLabel_->setText(body_);
    bodyLabel_->setNumberOfLines(0);
    bodyLabel_->setFont(ui::Font::named("Avenir-Book", 15));
    bodyLabel_->setTextColor(theme->fg_color_set_.text_font_color_);
    view()->addSubview(bodyLabel_);
}

ui::View* VXMailViewController::initiallyFocusedView()
{
    return toField_.get();
}

void VXMailViewController::sendTapped()
{
    // One send at a time: a second tap while the first is under way would send the message twice.
    if (sending_)
        return;
    sending_ = true;
    if (toField_)
        composer_.setToRecipients(splitAddresses(toField_->text()));
    // The mail program may take seconds to answer, and a message kept in the outbox is written to
    // the disk: neither keeps the window waiting. The outcome is told on the main thread, also
    // when the composer has gone meanwhile.
    std::weak_ptr<ViewController> weakSelf = sharedController();
    base::Dispatch::global().async([weakSelf, composer = composer_] {
        auto outcome = composer.send();
        base::Dispatch::main().async([weakSelf, outcome = std::move(outcome)] {
            logOutcome(outcome);
            if (auto self = std::static_pointer_cast<VXMailViewController>(weakSelf.lock())) {
                self->sending_ = false;
                self->mailComposeControllerDidFinishWithResult(outcome.result);
            }
            tellOfMessageNotSent(outcome);
        });
    });
}

void VXMailViewController::logOutcome(const services::MailOutcome& outcome)
{
    // What happened, without the addresses or the user's folders that the outcome's text may name.
    switch (outcome.result) {
    case services::MailComposeResult::Sent:
        base::trace("Mail: the message was sent");
        break;
    case services::MailComposeResult::Saved:
        base::trace("Mail: the message was saved in the outbox as " + outcome.savedFile.filename().string());
        break;
    case services::MailComposeResult::HandedOver:
        base::trace("Mail: the message was handed to the mail program");
        break;
    default:
        base::log("Mail: the message was not sent");
    }
}

void VXMailViewController::tellOfMessageNotSent(const services::MailOutcome& outcome)
{
    // A message that was not sent is never closed away as if it had gone: the user is told why,
    // and where it was kept when it went to the outbox.
    if (outcome.result != services::MailComposeResult::Saved && outcome.result != services::MailComposeResult::Failed)
        return;
    // The outcome names the user's folders, which the log never carries.
    ConfirmAlert::Question told { .title = base::L("Message Not Sent"),
        .message = outcome.message,
        .backOut = base::L("OK"),
        .logged = ConfirmAlert::Logged::TitleOnly };
    if (outcome.result == services::MailComposeResult::Saved) {
        told.title = base::L("Message Saved");
        told.goAhead = base::L("Open Folder");
        told.confirmed = [folder = outcome.savedFile.parent_path()] {
            if (auto status = services::UrlOpener::openFolder(folder); !status)
                base::log("Mail: the outbox could not be shown: " + status.message());
        };
    }
    ConfirmAlert::show(std::move(told));
}

void VXMailViewController::cancelTapped()
{
    // A message on its way cannot be called back: its outcome closes the composer.
    if (sending_)
        return;
    mailComposeControllerDidFinishWithResult(services::MailComposeResult::Cancelled);
}

void VXMailViewController::mailComposeControllerDidFinishWithResult(services::MailComposeResult result)
{
    if (auto delegate = mailDelegate_.lock()) {
        switch (result) {
        case services::MailComposeResult::Sent:
            delegate->didSendEmailSuccessfully();
            break;
        case services::MailComposeResult::Cancelled:
        case services::MailComposeResult::Failed:
            delegate->didEmailCancelled();
            break;
        case services::MailComposeResult::Saved:
        case services::MailComposeResult::HandedOver:
            break;
        }
    }
    dismissViewController(true);
}
