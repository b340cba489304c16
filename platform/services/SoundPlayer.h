#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace services {

// Plays short WAV sounds through SDL2 audio. Playing a sound again restarts it from its beginning;
// a sound never overlaps itself or another one of the same player. The audio device is opened by
// a play and closed a second after the last sound has ended (on the main queue, base::Dispatch),
// so that no audio thread runs while nothing plays; when the first try finds no device, a log
// line says so and every sound stays silent. A file that is missing or not a WAV is not heard
// either: sounds are never an error. A loaded sound stays in the player, so repeated plays do not
// reload it. Main thread.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Plays `file` at `volume` (0 silent .. 1 full). Returns whether the sound was handed to an
    // audio device; false means silence, which callers need not treat as a failure.
    bool play(const std::filesystem::path& file, float volume = 0.5f);
    void stop();

    // The file the player holds, or empty.
    const std::filesystem::path& loadedFile() const { return loadedFile_; }

private:
    struct Device;
    std::shared_ptr<Device> device_; // shared with the check that closes it once the sounds end
    std::filesystem::path loadedFile_;
    std::string samples_; // the loaded sound, converted to the device's format
};

} // namespace services
