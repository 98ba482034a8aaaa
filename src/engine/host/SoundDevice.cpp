/*
 * Opens the default output through SDL, which then calls FillBuffer on a thread of its own
 * whenever it needs samples. The mixer is told when an output opens and closes.
 */
#include "engine/host/SoundDevice.h"

#include "base/log/Log.h"
#include "engine/Fwd.h"
#include "engine/audio/Mixer.h"
#include "engine/host/SoundLibraryMessages.h"

#include <SDL.h>

#include <string>

namespace engine {
namespace {

void FillBuffer(void* /*context*/, Uint8* bytes, int length)
{
    // The length is in bytes: 2048 of them are 512 mono samples of 4 bytes.
    Mixer::Main().Mix({reinterpret_cast<float*>(bytes), static_cast<std::size_t>(length) / sizeof(float)});
}

std::string WhyWithoutSound(const std::string& error, const std::string& libraryMessage)
{
    std::string text = "Running without sound: " + error;
    if (!libraryMessage.empty()) {
        text += " (the sound library says: " + libraryMessage + ")";
    }
    return text;
}

} // namespace

SoundDevice::SoundDevice()
{
    SDL_AudioSpec wanted{};
    wanted.freq = Mixer::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = FillBuffer;
    // Looking for a device on a machine without one, the system's sound library prints its own errors.
    const SoundLibraryMessages quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        // With no changes allowed, SDL converts for the device itself, so FillBuffer can count on
        // mono floats.
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    }
    if (!IsOpen()) {
        LogInfo(WhyWithoutSound(SDL_GetError(), SoundLibraryMessages::Last()));
        return;
    }
    Mixer::Main().SetDeviceOpen(true);
    // A device opens paused, so the mixer knows of it before the first callback runs.
    SDL_PauseAudioDevice(m_Device, 0);
}

SoundDevice::~SoundDevice()
{
    if (IsOpen()) {
        // Once this returns the callback runs no more, and only then is the mixer told.
        SDL_CloseAudioDevice(m_Device);
        Mixer::Main().SetDeviceOpen(false);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace engine
