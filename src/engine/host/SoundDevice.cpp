#include "engine/host/SoundDevice.h"

#include "base/log/Log.h"
#include "engine/Fwd.h"
#include "engine/audio/Mixer.h"

#include <SDL.h>

namespace engine {
namespace {

void FillBuffer(void* /*context*/, Uint8* bytes, int length)
{
    Mixer::Main().Mix({reinterpret_cast<float*>(bytes), static_cast<std::size_t>(length) / sizeof(float)});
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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    }
    if (!IsOpen()) {
        LogInfo(std::string("Running without sound: ") + SDL_GetError());
        return;
    }
    Mixer::Main().SetDeviceOpen(true);
    SDL_PauseAudioDevice(m_Device, 0);
}

SoundDevice::~SoundDevice()
{
    if (IsOpen()) {
        SDL_CloseAudioDevice(m_Device);
        Mixer::Main().SetDeviceOpen(false);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace engine
