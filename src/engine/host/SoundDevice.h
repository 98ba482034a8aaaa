#pragma once

#include <cstdint>

namespace engine {

/// Plays the main mixer on the default output for as long as it exists. Without an output the game runs in silence.
class SoundDevice
{
public:
    SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;
    ~SoundDevice();

    bool IsOpen() const { return m_Device != 0; }

private:
    std::uint32_t m_Device = 0;
};

} // namespace engine
