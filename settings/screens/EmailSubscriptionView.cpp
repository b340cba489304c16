#include "settings/screens/EmailSubscriptionView.h"

#include <string_view>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include "interface/Constants.h"
#include "interface/MessageAlert.h"
#include "settings/CommonInfo.h"
#include "settings/EmailSettingManager.h"
#include "settings/MailChimpController.h"
#include "settings/MailChimpSettingManager.h"
#include "settings/screens/DeviceModelInfo.h"
#include "store/StringUtils.h"

namespace {
constexpr double kSpringSeconds = 0.5;
constexpr double kSpringVelocity = 0.5;
constexpr int kUnderlineTag = 9001;

// From the controller on top, or from a window of its own when the app shows none.
void showMessage(std::string title, std::string message)
{
    if (auto* root = Constants::currentTopViewController())
        MessageAlert::present(*root, std::move(title), std::move(message));
    else
        MessageAlert::show(std::move(title), std::move(message));
}

} // namespace

// Forwards the fields' questions to the popup, which cannot hand out a weak pointer to itself
// while it is being made.
class EmailSubscriptionView::FieldDelegate : public ui::TextFieldDelegate {
public:
    explicit FieldDelegate(EmailSubscriptionView& view)
        : view_(view)
    {
    }
    bool textFieldShouldChangeCharactersInRange(
        ui::TextField& field, ui::TextRange range, const std::string& replacement) override
    {
        return view_.textFieldShouldChangeCharactersInRange(field, range, replacement);
    }
    bool textFieldShouldReturn(ui::TextField& field) override { return view_.textFieldShouldReturn(field); }
    void textFieldDidEndEditing(ui::TextField& field) override { view_.textFieldDidEndEditing(field); }

private:
    EmailSubscriptionView& view_; // owns this object
};

EmailSubscriptionView::EmailSubscriptionView(const ui::Rect& frame)
    : ui::View(frame)
{
    registerOutlet("nameTextField_", nameTextField_);
    registerOutlet("name_err_lbl_", name_err_lbl_);
    registerOutlet("emailTextField_", emailTextField_);
    registerOutlet("email_err_lbl_", email_err_lbl_);
    registerOutlet("registerBtn_", registerBtn_);
    registerOutlet("closeBtn_", closeBtn_);
    registerAction("registerBtnTapped", [this](ui::Control& sender) { registerBtnTapped(sender); });
    registerAction("dontShowAgain", [this](ui::Control& sender) { dontShowAgain(sender); });
    registerAction("remindMeLater", [this](ui::Control& sender) { remindMeLater(sender); });
    registerAction("closeButtonTapped", [this](ui::Control& sender) { closeButtonTapped(sender); });
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    setup();
}

EmailSubscriptionView::~EmailSubscriptionView()
{
    // The fields may outlive the popup for a moment; they must not call into it then.
    for (const auto& field : { nameTextField_.lock(), emailTextField_.lock() }) {
        if (field)
            field->setDelegate({});
    }
}

void EmailSubscriptionView::setup()
{
    ui::InterfaceFile::Contents contents;
    if (auto status = ui::InterfaceFile::load("EmailSubscriptionView", *this, contents); !status.isOk()) {
        base::log("EmailSubscriptionView -> " + status.message());
        return;
    }
    bgView_ = contents.lastTopLevelObject();
    if (!bgView_)
        return;
    bgView_->setFrame(bounds());
    addSubview(bgView_);
    auto tap = std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer& recognizer) { bgViewTapped(recognizer); });
    // The buttons and fields under the tap keep their own touches.
    tap->setCancelsTouchesInView(false);
    bgView_->addGestureRecognizer(tap);
    fieldDelegate_ = std::make_shared<FieldDelegate>(*this);
    for (const auto& field : { nameTextField_.lock(), emailTextField_.lock() }) {
        field->setDelegate(fieldDelegate_);
        textFieldBorder(*field);
    }
    openInAnimation();
}

void EmailSubscriptionView::textFieldBorder(ui::TextField& field)
{
    auto line = std::make_shared<ui::View>(ui::Rect { 0, field.frame().size.height - 1, field.frame().size.width, 1 });
    line->setBackgroundColor(ui::Color::white());
    line->setTag(kUnderlineTag);
    line->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleTopMargin);
    line->setUserInteractionEnabled(false);
    field.setClipsToBounds(true);
    field.addSubview(line);
}

void EmailSubscriptionView::openInAnimation()
{
    auto size = bounds().size;
    bgView_->setFrame({ 0, size.height, size.width, size.height });
    std::weak_ptr<ui::View> weakBackground = bgView_;
    std::weak_ptr<ui::TextField> weakName = nameTextField_;
    ui::Animator::animateWithDurationUsingSpring(
        kSpringSeconds, 0, 0.8, kSpringVelocity, {},
        [weakBackground, size] {
            if (auto background = weakBackground.lock())
                background->setFrame({ 0, 0, size.width, size.height });
        },
        [weakName](bool) {
            if (auto name = weakName.lock())
                (void)name->becomeFirstResponder();
        });
}

void EmailSubscriptionView::closeView()
{
    if (closing_)
        return;
    closing_ = true;
    for (const auto& field : { nameTextField_.lock(), emailTextField_.lock() }) {
        if (field)
            (void)field->resignFirstResponder();
    }
    auto size = bounds().size;
    std::weak_ptr<ui::View> weakBackground = bgView_;
    auto self = sharedView();
    ui::Animator::animateWithDurationUsingSpring(
        kSpringSeconds, 0, 1.0, kSpringVelocity, {},
        [weakBackground, size] {
            if (auto background = weakBackground.lock())
                background->setFrame({ 0, size.height, size.width, size.height });
        },
        [self](bool) { self->removeFromSuperview(); });
}

void EmailSubscriptionView::bgViewTapped(ui::GestureRecognizer&)
{
    for (const auto& field : { nameTextField_.lock(), emailTextField_.lock() }) {
        if (field)
            (void)field->resignFirstResponder();
    }
}

bool EmailSubscriptionView::textFieldShouldChangeCharactersInRange(
    ui::TextField& field, ui::TextRange, const std::string& replacement)
{
    if (&field != nameTextField_.lock().get())
        return true;
    if (replacement.find_first_of(kNameCharactersRefused) == std::string::npos)
        return true;
    warningAlert();
    return false;
}

bool EmailSubscriptionView::textFieldShouldReturn(ui::TextField& field)
{
    auto name = nameTextField_.lock();
    auto email = emailTextField_.lock();
    if (&field == name.get()) {
        (void)name->resignFirstResponder();
        if (email)
            (void)email->becomeFirstResponder();
    } else {
        if (name)
            (void)name->resignFirstResponder();
        if (email)
            (void)email->resignFirstResponder();
    }
    return true;
}

void EmailSubscriptionView::textFieldDidEndEditing(ui::TextField& field)
{
    auto name = nameTextField_.lock();
    auto emailLabel = email_err_lbl_.lock();
    auto nameLabel = name_err_lbl_.lock();
    if (&field == emailTextField_.lock().get()) {
        if (emailLabel)
            emailLabel->setHidden(StringUtils::validateEmailWithString(field.text()));
        if (nameLabel)
            nameLabel->setHidden(true);
        return;
    }
    if (emailLabel)
        emailLabel->setHidden(true);
    if (nameLabel && &field == name.get())
        nameLabel->setHidden(!field.text().empty());
}

void EmailSubscriptionView::warningAlert()
{
    showMessage(base::L("Warning"), base::L("Only Alphabets are allowed in the text"));
}

void EmailSubscriptionView::notConfiguredAlert()
{
    showMessage(
        base::L("Newsletter"), base::L("The newsletter service is not configured, so you cannot sign up from here."));
}

void EmailSubscriptionView::registerBtnTapped(ui::Control&)
{
    auto email = emailTextField_.lock();
    auto name = nameTextField_.lock();
    auto emailLabel = email_err_lbl_.lock();
    if (!email || !StringUtils::validateEmailWithString(email->text())) {
        if (emailLabel)
            emailLabel->setHidden(false);
        return;
    }
    if (emailLabel)
        emailLabel->setHidden(true);
    if (!MailChimpController::isConfigured()) {
        notConfiguredAlert();
        return;
    }
    MailChimpData data;
    data.name_ = name ? name->text() : "";
    data.email_ = email->text();
    data.email_subscription_ = "Yes";
    data.device_type_ = DeviceModelInfo::getDeviceType();
    data.device_os_version_ = DeviceModelInfo::getDeviceOSVersion();
    CommonInfo info;
    data.last_seen_date_ = info.get_last_seen_date();
    data.country_ = info.get_country_name_();
    MailChimpSettingManager::setMailChimpData(data);
    MailChimpController::instance().registerMailChimp(data, [](const base::Status& subscribed) {
        base::trace(std::string("MailChimp Subscribed: ") + (subscribed ? "True" : "False"));
        if (!subscribed)
            base::log("MailChimp Err " + subscribed.message());
        // Only an address the service took counts; otherwise the offer comes back later.
        if (subscribed)
            EmailSettingManager::isRegistered(true);
    });
    closeView();
}

void EmailSubscriptionView::dontShowAgain(ui::Control&)
{
    EmailSettingManager::isDontShowAgain(true);
    closeView();
}

void EmailSubscriptionView::remindMeLater(ui::Control&)
{
    EmailSettingManager::isRemindLater(true);
    closeView();
}

void EmailSubscriptionView::closeButtonTapped(ui::Control&)
{
    EmailSettingManager::isRemindLater(true);
    closeView();
}
