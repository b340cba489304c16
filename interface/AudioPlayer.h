#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace services {
class SoundPlayer;
}

// The app's short interface sounds, played from the sound files of the resources at volume 0.5.
// A sound played again restarts from its beginning and never overlaps itself; a missing or
// unreadable file plays nothing and reports nothing. Callers check the sound preference
// (AppSettingManager::soundStatus) first. Each user owns its own player. Main thread.
class AudioPlayer {
public:
    AudioPlayer();
    ~AudioPlayer();

    void playClickAudio();
    void playIncomeAmountPopUpAudio();
    void playExpenseAmountPopUpAudio();
    void playiCloudSyncAudio();
    void playDeleteAudio();

    // The sound file last handed to the player, or empty (tests and diagnostics).
    std::filesystem::path lastSound() const;
    // How many sounds were started so far.
    int playCount() const { return playCount_; }

private:
    void play(std::string_view fileName);

    std::unique_ptr<services::SoundPlayer> player_; // absent until the first play
    std::filesystem::path lastSound_;
    int playCount_ = 0;
};
