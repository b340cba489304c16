#pragma once

#include <memory>
#include <string>

#include "platform/base/Decimal.h"
#include "platform/ui/BackgroundSave.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include "accounts/screens/AccountEditViewDelegate.h"
#include "interface/keypads/VXCalcButtonDelegates.h"
#include "store/PurseAppModel.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}
class AppFrame;
class AccountSummaryManager;
class VXCalcButtonView;

// The popup in which the user adds an account or edits one: the name in a text field and the
// opening balance typed on the calculator keypad, whose sign chooses an income balance (green) or
// an expense balance (red). It covers the window, slides its panel up from the bottom and saves
// through AccountSummaryManager, on a worker: until the save's answer, Done and Cancel do nothing
// and the input given meanwhile waits. A name that is empty closes the popup without saving; the name
// field stops at the longest name an account can have, and says so; a name past it, one with
// special characters, or one that another account already has (letter case ignored), is refused
// with a message that says why, and the popup stays open. An opening balance that cannot be read
// ("10/0", a result too large) is never saved as something else: Done and "=" keep the popup
// open and say why under the amount until the next key. The delegate hears didAccountUpdated only
// after a save succeeded. Main thread; made with make(), then added to the window by the caller.
class AccountEditView : public ui::View, public ui::TextFieldDelegate, public VXCalcButtonDelegates {
public:
    // Builds the popup and starts its opening animation. `account` empty means adding.
    static std::shared_ptr<AccountEditView> make(
        const ui::Rect& frame, const std::shared_ptr<AccountRecord>& account, std::weak_ptr<AppFrame> root);
    explicit AccountEditView(const ui::Rect& frame);

    void setAccountDelegate_(std::weak_ptr<AccountEditViewDelegate> delegate)
    {
        accountDelegate_ = std::move(delegate);
    }

    void didTextUpdated(const std::string& text) override;
    void didEvaluateText(const std::string& text, bool evaluated) override;
    // The keypad's Done on a text with nothing left to evaluate is the title bar's Done.
    void didTapDoneKey(const std::string& text) override;
    void doneButtonTapped();
    void cancelButtonTapped();
    void amountViewTapped();

    bool textFieldShouldReturn(ui::TextField& field) override;

    // What the user is told when the name field stops at its bound (AccountManager::kMaxNameBytes:
    // the account's id, the name and a UUID, must fit the store's bound of a text).
    static std::string nameTooLongMessage();

    // The physical keyboard, once the name field has let go of it (Enter in the field moves the
    // focus to the opening balance; a tap there, or Tab, does too): typed digits, operators,
    // Backspace and Delete work the keypad, as they come up the responder chain.
    bool typeIntoScreen(const std::string& text) override;
    bool handleOwnKey(const ui::KeyEvent& event) override;
    // Enter is Done and Escape is Cancel; Tab reaches the opening balance after the name.
    bool performDefaultAction() override;
    bool performCancelAction() override;

    // What the popup shows and holds, for its tests.
    ui::TextField& accountNameTxtField() const { return *accountNameTxtField_; }
    ui::Label& amountLabel() const { return *amountLabel_; }
    ui::Label& refusalLabel() const { return *refusalLabel_; }
    ui::Label& currencyLabel() const { return *currencyLabel_; }
    ui::Label& navLabel() const { return *navLabel_; }
    VXCalcButtonView& calcView() const { return *calcView_; }
    const base::Decimal& initialAmount() const { return initialAmount_; }
    bool isPositive() const { return isPositive_; }
    bool isEdit() const { return isEdit_; }

protected:
    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    void build();
    void load(const std::shared_ptr<AccountRecord>& account, std::weak_ptr<AppFrame> root);
    void setColors();
    void changeSegmentLabelColor();
    static bool isPositiveNumber(const std::string& text);
    // What a save of the popup came to.
    enum class SaveOutcome {
        Saved,
        SavedWithoutBalance, // a new account stands without its opening balance
        AccountNotSaved,
        BalanceNotSaved, // the edited account's opening balance
    };
    // Saves the account on a worker (its commits wait for the disk), then answers on the
    // window's thread: closes, or keeps the popup after saying why.
    void save(const std::string& name, const base::Decimal& amount);
    void saveEnded(SaveOutcome outcome);
    // The saves themselves; on a worker, touching only the store and the settings.
    static SaveOutcome saveNewAccount(const AccountSummaryManager& manager, const std::string& name,
        const std::string& currency, bool isPositive, const base::Decimal& amount);
    static SaveOutcome updateAccount(const AccountSummaryManager& manager,
        const std::shared_ptr<AccountRecord>& account, const std::string& name, bool isPositive,
        const base::Decimal& amount);
    // Refuses a name longer than an account's may be, special characters and names another
    // account has, each with its reason; answers whether it passes.
    bool isAcceptableName(const std::string& name) const;
    void openInAnimation();
    void closeInAnimation();

    std::shared_ptr<ui::View> bgView_; // the dimmed backdrop
    std::shared_ptr<ui::View> popupView_; // the sliding panel
    std::shared_ptr<ui::View> navView_;
    std::shared_ptr<ui::Label> navLabel_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Button> doneBtn_;
    std::shared_ptr<ui::View> tableContainerView_;
    std::shared_ptr<ui::ImageView> accountImageView_;
    std::shared_ptr<ui::ImageView> openBalanceImageView_;
    std::shared_ptr<ui::TextField> accountNameTxtField_;
    std::shared_ptr<ui::Control> amountView_; // the opening-balance row: a stop of the keys, tappable
    std::shared_ptr<ui::Label> currencyTitleLabel_;
    std::shared_ptr<ui::Label> currencyValueLabel_;
    std::shared_ptr<ui::Label> currencyLabel_;
    std::shared_ptr<ui::Label> amountLabel_;
    std::shared_ptr<ui::Label> refusalLabel_; // why the balance typed cannot be saved, under the amount
    std::shared_ptr<VXCalcButtonView> calcView_;

    std::weak_ptr<AppFrame> rootViewCtrl_;
    std::shared_ptr<AccountRecord> account_; // empty when adding
    std::shared_ptr<AccountSummaryManager> accountSummaryManager_;
    ui::BackgroundSave save_; // the save Done started, off the window's thread
    std::weak_ptr<AccountEditViewDelegate> accountDelegate_;
    base::Decimal initialAmount_;
    bool isPositive_ = true;
    bool hasOpeningBal_ = false;
    bool isEdit_ = false;
    bool closing_ = false;
    bool focused_ = false;
};
