#include "platform/services/SoundPlayer.h"

#include <algorithm>

#include <SDL.h>

#include "platform/base/Log.h"

namespace services {

struct SoundPlayer::Device {
    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec spec {};
    bool subsystemStarted = false;
    bool tried = false;

    ~Device()
    {
        if (id)
            SDL_CloseAudioDevice(id);
        if (subsystemStarted)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Opens the default output on the first call only; false when there is none. A missing device
    // is logged once and then stays silent: trying again for every sound costs time and makes the
    // audio library report the same failure each time.
    bool open()
    {
        if (tried)
            return id != 0;
        tried = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            base::log(std::string("Sounds are off: no audio output (") + SDL_GetError() + ")");
            return false;
        }
        subsystemStarted = true;
        SDL_AudioSpec wanted {};
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec, 0);
        if (!id)
            base::log(std::string("Sounds are off: the audio device cannot be opened (") + SDL_GetError() + ")");
        return id != 0;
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
    : device_(std::make_unique<Device>())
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
    return true;
}

void SoundPlayer::stop()
{
    if (device_->id)
        SDL_ClearQueuedAudio(device_->id);
}

} // namespace services
