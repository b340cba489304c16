#include "interface/AudioPlayer.h"

#include "platform/base/Bundle.h"
#include "platform/base/Log.h"
#include "platform/services/SoundPlayer.h"

AudioPlayer::AudioPlayer() = default;
AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::playClickAudio()
{
    play("click.wav");
    base::trace("Sound played");
}

void AudioPlayer::playIncomeAmountPopUpAudio()
{
    play("income_amount.wav");
}
void AudioPlayer::playExpenseAmountPopUpAudio()
{
    play("expense_amount.wav");
}
// The sync sound ships as WAV, the one format the player reads.
void AudioPlayer::playiCloudSyncAudio()
{
    play("iCloudSync.wav");
}
void AudioPlayer::playDeleteAudio()
{
    play("delete.wav");
}

std::filesystem::path AudioPlayer::lastSound() const
{
    return lastSound_;
}

void AudioPlayer::play(std::string_view fileName)
{
    auto path = base::Bundle::pathForResource(fileName, "");
    lastSound_ = path ? *path : std::filesystem::path(fileName);
    ++playCount_;
    if (!path)
        return;
    if (!player_)
        player_ = std::make_unique<services::SoundPlayer>();
    // Silence (no audio device, a file that is not a WAV) is not an error for interface sounds.
    (void)player_->play(*path, 0.5f);
}
