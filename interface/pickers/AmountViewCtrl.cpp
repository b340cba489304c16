#include "interface/pickers/AmountViewCtrl.h"

#include <cmath>

#include "platform/base/Locale.h"
#include "platform/base/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include "accounts/AmountFormatter.h"
#include "entry/CalcExpression.h"
#include "entry/DecimalTypingRule.h"
#include "interface/DeviceInfo.h"
#include "interface/keypads/VXiPadDecimalPadView.h"
#include "interface/keypads/VxDecimalPadView.h"
#include "interface/pickers/AmountViewFactory.h"
#include "interface/pickers/detail/FactoryFrames.h"

namespace {

constexpr double kPhonePadHeight = 216;
constexpr double kTabletPadTop = 272;
constexpr double kTabletPadHeight = 400;

} // namespace

AmountViewCtrl::AmountViewCtrl(std::string amount)
    : amountTxt_value_(std::move(amount))
{
}

void AmountViewCtrl::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    AmountViewFactory factory;
    setUpScreen(base::L("Amount"), [this] { saveIncomeAmount(); });

    auto box = factory.createAmountImageView();
    factoryframes::fitToWidth(*box, view()->bounds().size.width);
    styleValueBox(*box);
    view()->addSubview(box);
    amountLabel_ = factory.createAmountLabel(static_cast<float>(box->bounds().size.width));
    styleValueLabel(*amountLabel_);
    amountLabel_->setAccessibilityIdentifier("AmountViewCtrl.amount");
    amountLabel_->setText(AmountFormatter::amountText(
        &numFormatter_, CalcExpression::readAmount(amountTxt_value_).value_or(base::Decimal())));
    box->addSubview(amountLabel_);
    // What the keys type into is a stop of its own, so that the ring shows where they go.
    amountStop_ = std::make_shared<ui::Control>(box->frame());
    amountStop_->setAccessibilityLabel(base::L("Amount"));
    view()->addSubview(amountStop_);
    addActivityIndicator();
}

void AmountViewCtrl::viewWillAppear(bool animated)
{
    auto size = view()->bounds().size;
    auto self = std::static_pointer_cast<AmountViewCtrl>(shared_from_this());
    if (DeviceInfo::getDeviceType() == "iPad") {
        // The tablet pad closes with its own Done; a new one comes when the screen shows again.
        if (!tabletPad_ || !tabletPad_->superview()) {
            tabletPad_
                = VXiPadDecimalPadView::create({ { 0, kTabletPadTop }, { size.width, kTabletPadHeight } }, false, self);
            view()->addSubview(tabletPad_);
        }
    } else if (!phonePad_) {
        double top = std::floor((size.height - kPhonePadHeight) * 0.5 + 60);
        phonePad_ = std::make_shared<VxDecimalPadView>(ui::Rect { { 0, top }, { size.width, kPhonePadHeight } });
        phonePad_->setDelegate_(self);
        view()->addSubview(phonePad_);
    }
    ui::ViewController::viewWillAppear(animated);
}

ui::View* AmountViewCtrl::pad() const
{
    if (tabletPad_)
        return tabletPad_.get();
    return phonePad_.get();
}

void AmountViewCtrl::decimalPadDidButtonClicked(ui::Button& key)
{
    applyKey(key.tag());
}

void AmountViewCtrl::applyKey(int tag)
{
    // The amount the screen opens on is there to be typed over: the first digit or point starts a
    // new amount ("60", then 6 5, is 65), as a pad opening in a popup does. Backspace edits it.
    if (!touched_ && tag != DecimalTypingRule::kBackspaceTag)
        amountTxt_value_.assign(1, '0'); // not = "0": GCC 12 warns wrongly (-Wrestrict) of that copy
    touched_ = true;
    DecimalTypingRule::apply(amountTxt_value_, tag);
    showAmount();
    ringDoneOnceTyped();
}

ui::View* AmountViewCtrl::initiallyFocusedView()
{
    return amountStop_.get();
}

void AmountViewCtrl::ringDoneOnceTyped()
{
    auto* window = view()->window();
    const auto& bar = navigationItem().leftBarButtonItems();
    if (window && amountStop_ && !bar.empty())
        (void)window->keyboardFocus().handOver(*amountStop_, *bar.front());
}

void AmountViewCtrl::showAmount()
{
    amountLabel_->setText(AmountFormatter::amountText(
        &numFormatter_, CalcExpression::readAmount(amountTxt_value_).value_or(base::Decimal())));
}

bool AmountViewCtrl::keyDown(const ui::KeyEvent& event)
{
    if (event.key != ui::Key::Delete || !event.hasNoModifiers())
        return PushedPickerViewCtrl::keyDown(event);
    amountTxt_value_.assign(1, '0');
    touched_ = true;
    showAmount();
    ringDoneOnceTyped();
    return true;
}

void AmountViewCtrl::typeText(std::string_view text)
{
    auto separator = CalcExpression::decimalSeparator(base::Locale::current());
    std::string_view rest = text;
    while (!rest.empty()) {
        if (rest.substr(0, separator.size()) == separator) {
            applyKey(DecimalTypingRule::kPointTag);
            rest.remove_prefix(separator.size());
            continue;
        }
        char c = rest.front();
        rest.remove_prefix(1);
        if (c == '.')
            applyKey(DecimalTypingRule::kPointTag);
        else if (c >= '0' && c <= '9')
            applyKey(c - '0');
    }
}

bool AmountViewCtrl::typeIntoScreen(const std::string& text)
{
    typeText(text);
    return true;
}

bool AmountViewCtrl::deleteBackwardInScreen()
{
    applyKey(DecimalTypingRule::kBackspaceTag);
    return true;
}

void AmountViewCtrl::saveIncomeAmount()
{
    handOver([this] {
        if (auto delegate = delegate_.lock())
            delegate->amountDidEntered(amountTxt_value_);
    });
}

bool AmountViewCtrl::performDefaultAction()
{
    saveIncomeAmount();
    return true;
}

void AmountViewCtrl::cancelIncomeAmount()
{
    popScreen();
}
