#include "history/screens/AccountViewDigitAnimator.h"

#include "platform/base/Dispatch.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CountingLabel.h"
#include "platform/ui/Label.h"

#include "history/screens/AccountViewCtrl.h"
#include "interface/AppSettingManager.h"
#include "interface/AppThemeConfig.h"
#include "interface/AudioPlayer.h"
#include "interface/HexColor.h"
#include "store/AccountManager.h"

namespace {

constexpr double kStartScale = 0.01;
const char* const kFallHex = "ff5252";

} // namespace

void AccountViewDigitAnimator::animateAmountDigits()
{
    auto pager = accountViewCtrl_.lock();
    if (!pager || pager->currentPage() < 0 || pager->currentPage() >= int(pager->accounts().size()))
        return;

    // 1. The page's counting label and the change since the balance was last shown.
    auto* counter = pager->amountLabel(pager->currentPage());
    if (!counter)
        return;
    counter->setFormat("%.2f");
    const auto& account = pager->accounts()[std::size_t(pager->currentPage())];
    const base::Decimal oldBalance = pager->defaultAccBal();
    const base::Decimal newBalance = AccountManager::balanceOf(*account);
    const base::Decimal change = newBalance - oldBalance;
    if (change.isZero())
        return;

    // 2. The pop-up: the change, coloured by its sign, and its sound a moment later.
    auto* popUp = changeLabel_.get();
    if (!popUp)
        return;
    popUp->setHidden(false);
    const bool rise = !change.isNegative();
    popUp->setText(rise ? "+" + change.toString() : change.toString());
    popUp->setTextColor(
        rise ? AppThemeConfig::instance().getTheme()->fg_color_set_.theme_font_color_ : hexColor(kFallHex));
    std::weak_ptr<AccountViewCtrl> weakPager = pager;
    base::Dispatch::main().after(kSoundDelay, [this, weakPager, rise] {
        // The animator lives as long as its pager; a pager gone by now plays nothing.
        if (!weakPager.lock())
            return;
        rise ? playIncomeSound() : playExpenseSound();
    });

    // 3. It grows from a dot and drops, then the balance counts to its new value.
    const auto startFrame = popUp->frame();
    popUp->setTransform(ui::AffineTransform::makeScale(kStartScale, kStartScale));
    std::weak_ptr<ui::View> weakPopUp = popUp->sharedView();
    ui::Animator::animateWithDuration(
        kPopSeconds,
        [weakPopUp, startFrame] {
            if (auto view = weakPopUp.lock()) {
                view->setTransform({});
                view->setCenter(
                    { startFrame.size.width / 2, startFrame.origin.y + startFrame.size.height / 2 + kPopDrop });
            }
        },
        [weakPager, weakPopUp, weakBacking = std::weak_ptr<ui::View>(changeBacking_), startFrame, oldBalance,
            newBalance](bool) {
            auto pager = weakPager.lock();
            auto view = weakPopUp.lock();
            if (!pager || !view)
                return;
            view->setHidden(true);
            if (auto backing = weakBacking.lock())
                backing->setHidden(true);
            view->setFrame(startFrame);
            auto* counter = pager->amountLabel(pager->currentPage());
            if (!counter)
                return;
            counter->setCompletionBlock([weakPager] {
                if (auto pager = weakPager.lock())
                    pager->didCounterFinished();
            });
            counter->countFrom(oldBalance.toDouble(), newBalance.toDouble(), kCountSeconds);
        });
}

void AccountViewDigitAnimator::playIncomeSound()
{
    if (!AppSettingManager::soundStatus())
        return;
    audioPlayer_ = std::make_shared<AudioPlayer>();
    audioPlayer_->playIncomeAmountPopUpAudio();
}

void AccountViewDigitAnimator::playExpenseSound()
{
    if (!AppSettingManager::soundStatus())
        return;
    audioPlayer_ = std::make_shared<AudioPlayer>();
    audioPlayer_->playExpenseAmountPopUpAudio();
}
