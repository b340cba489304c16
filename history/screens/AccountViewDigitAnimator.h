#pragma once

#include <memory>

namespace ui {
class Label;
class View;
}
class AccountViewCtrl;
class AudioPlayer;

// Shows a change of the selected account's balance on the account pager: the difference pops up
// ("+" and the amount in the accent colour for a rise, the negative amount in red for a fall)
// with the income or expense sound 0.7 s later (when sounds are on), grows and drops 70 points
// over 0.9 s, and then the page's balance counts from the old value to the new one in 0.3 s, after
// which the pager rebuilds its pages. The pager owns its animator, so the animator refers back to
// it weakly.
// Main thread.
class AccountViewDigitAnimator {
public:
    static constexpr double kSoundDelay = 0.7;
    static constexpr double kPopSeconds = 0.9;
    static constexpr double kPopDrop = 70;
    static constexpr double kCountSeconds = 0.3;

    void setAccountViewCtrl_(const std::shared_ptr<AccountViewCtrl>& controller) { accountViewCtrl_ = controller; }
    std::shared_ptr<AccountViewCtrl> accountViewCtrl() const { return accountViewCtrl_.lock(); }
    // The pager's pop-up label and the backing behind it, handed over when the pager builds them.
    void setChangeLabel_(std::shared_ptr<ui::Label> label, std::shared_ptr<ui::View> backing)
    {
        changeLabel_ = std::move(label);
        changeBacking_ = std::move(backing);
    }

    // Runs the animation for the pager's current page; nothing when the balance did not change.
    void animateAmountDigits();
    void playIncomeSound();
    void playExpenseSound();

    // The player of the last sound played (tests and diagnostics).
    const std::shared_ptr<AudioPlayer>& audioPlayer() const { return audioPlayer_; }

private:
    std::shared_ptr<AudioPlayer> audioPlayer_;
    std::weak_ptr<AccountViewCtrl> accountViewCtrl_;
    std::shared_ptr<ui::Label> changeLabel_;
    std::shared_ptr<ui::View> changeBacking_;
};
