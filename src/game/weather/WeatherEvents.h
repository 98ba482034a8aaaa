#pragma once

#include "base/object/Ref.h"
#include "game/Fwd.h"
#include "water/effects/ScreenWaterEvents.h"

namespace Q7::ScriptGame {

/// The weather module has applied a weather; read it from `WeatherModule::I().CurrentWeather`.
struct TEventWeatherChange
{};

// What the weather effects of a scene tell the sound.

/// A lightning strike at the node.
struct TEventAudioThunderTrigger
{
    /// Seconds between the flash and its sound.
    float Delay = 0;
    Ref<Node> Go;
};

/// A waterspout starts or ends at the node.
struct TEventAudioTornadoTrigger
{
    bool On = false;
    Ref<Node> Go;
};

struct TEventAudioSeaState
{
    float Value = 0;
};

struct TEventAudioRainAmount
{
    float Value = 0;
};

/// Thunder far off, heard everywhere.
struct TEventAudioThunderEnv
{};

/// Rain drops on the screen, for the screen's water effect, which the sea's library declares.
using HVN::TEventScreenWater;

} // namespace Q7::ScriptGame
