#include "platform/services/SoundPlayer.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

#include <SDL.h>

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"

namespace services {

namespace {

    // Held while an audio device is opened or closed: SDL opens and closes its devices one at a
    // time, and a player closes its device on a thread of its own.
    std::mutex& devicesMutex()
    {
        static base::NoDestructor<std::mutex> mutex;
        return *mutex;
    }

} // namespace

// The audio device, open while sounds play. SDL's audio thread wakes for every buffer for as long
// as a device is open, paused or not: once the last sound has ended and kLinger has passed with
// no other, the device is closed, and the next sound opens it again. Closing waits for that
// thread to finish a buffer (tens of milliseconds), so it is done on a thread of its own, which
// the next open of this player waits for.
struct SoundPlayer::Device {
    // How long the device stays open after a sound has ended: a burst of sounds opens it once.
    static constexpr double kLinger = 1.0;

    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec spec {};
    bool subsystemStarted = false;
    bool failed = false; // the device could not be had: sounds stay silent, and it is not tried again
    std::uint64_t plays = 0; // sounds handed to the device; a check for the end finds whether another came
    std::thread closing;

    ~Device()
    {
        waitForClose();
        if (id) {
            std::lock_guard lock(devicesMutex());
            SDL_CloseAudioDevice(id);
        }
        if (subsystemStarted)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void waitForClose()
    {
        if (closing.joinable())
            closing.join();
    }

    // Opens the default output unless it is open; false when there is none. A missing device is
    // logged once and then stays silent: trying again for every sound costs time and makes the
    // audio library report the same failure each time.
    bool open()
    {
        if (id)
            return true;
        if (failed)
            return false;
        waitForClose();
        if (!subsystemStarted) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                failed = true;
                base::log(std::string("Sounds are off: no audio output (") + SDL_GetError() + ")");
                return false;
            }
            subsystemStarted = true;
        }
        SDL_AudioSpec wanted {};
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        {
            std::lock_guard lock(devicesMutex());
            id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec, 0);
        }
        if (!id) {
            failed = true;
            base::log(std::string("Sounds are off: the audio device cannot be opened (") + SDL_GetError() + ")");
        }
        return id != 0;
    }

    // Seconds that `bytes` of samples in the device's format play for.
    double secondsOf(std::size_t bytes) const
    {
        const double perSecond = double(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
        return perSecond > 0 ? double(bytes) / perSecond : 0;
    }

    // Closes the device kLinger after the sound handed to it as play number `play` has ended,
    // unless another sound came meanwhile; a sound still playing is waited for.
    static void closeWhenDone(const std::shared_ptr<Device>& device, std::uint64_t play, double seconds)
    {
        std::weak_ptr<Device> weak = device;
        base::Dispatch::after(seconds + kLinger, [weak, play] {
            auto device = weak.lock();
            if (!device || device->plays != play || !device->id)
                return;
            if (Uint32 left = SDL_GetQueuedAudioSize(device->id)) {
                closeWhenDone(device, play, device->secondsOf(left));
                return;
            }
            device->waitForClose();
            device->closing = std::thread([id = std::exchange(device->id, 0)] {
                std::lock_guard lock(devicesMutex());
                SDL_CloseAudioDevice(id);
            });
        });
    }
};

namespace {

    // `file` converted to `spec`'s format, or "" when it cannot be read as a WAV.
    std::string loadConverted(const std::filesystem::path& file, const SDL_AudioSpec& spec)
    {
        SDL_AudioSpec fileSpec {};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(file.c_str(), &fileSpec, &buffer, &length))
            return {};
        SDL_AudioCVT conversion;
        std::string samples;
        if (SDL_BuildAudioCVT(
                &conversion, fileSpec.format, fileSpec.channels, fileSpec.freq, spec.format, spec.channels, spec.freq)
            >= 0) {
            samples.assign(reinterpret_cast<const char*>(buffer), length);
            if (conversion.needed) {
                samples.resize(static_cast<size_t>(length) * static_cast<size_t>(conversion.len_mult));
                conversion.len = static_cast<int>(length);
                conversion.buf = reinterpret_cast<Uint8*>(samples.data());
                if (SDL_ConvertAudio(&conversion) == 0)
                    samples.resize(static_cast<size_t>(conversion.len_cvt));
                else
                    samples.clear();
            }
        }
        SDL_FreeWAV(buffer);
        return samples;
    }

} // namespace

SoundPlayer::SoundPlayer()
    : device_(std::make_shared<Device>())
{
}

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::play(const std::filesystem::path& file, float volume)
{
    if (!device_->open())
        return false;
    if (file != loadedFile_) {
        loadedFile_.clear();
        samples_ = loadConverted(file, device_->spec);
        if (samples_.empty())
            return false; // the next play tries again
        loadedFile_ = file;
    }
    // Mixing into silence scales the samples by the volume.
    std::string mixed(samples_.size(), '\0');
    if (device_->spec.format == AUDIO_U8)
        mixed.assign(samples_.size(), static_cast<char>(0x80));
    int level = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME);
    SDL_MixAudioFormat(reinterpret_cast<Uint8*>(mixed.data()), reinterpret_cast<const Uint8*>(samples_.data()),
        device_->spec.format, static_cast<Uint32>(samples_.size()), level);
    SDL_ClearQueuedAudio(device_->id); // restart, never overlap
    if (SDL_QueueAudio(device_->id, mixed.data(), static_cast<Uint32>(mixed.size())) != 0)
        return false;
    SDL_PauseAudioDevice(device_->id, 0);
    Device::closeWhenDone(device_, ++device_->plays, device_->secondsOf(mixed.size()));
    return true;
}

void SoundPlayer::stop()
{
    if (device_->id)
        SDL_ClearQueuedAudio(device_->id);
}

} // namespace services
