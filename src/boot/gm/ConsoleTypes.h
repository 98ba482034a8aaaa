#pragma once

namespace Q7::ScriptCore {

/// The game's types that the console's expressions may name, in the evaluator's library "Q7.Game": every module
/// that the module manager holds, by its class's full name with dots ("Q7.ScriptGame.Weather.WeatherModule"), with
/// its instance `I` and, for one that is switched on and off, `IsActive`; and, for the managers that the console's
/// commands and the GM panel work with, the state that they read and set:
///
///     eval Q7.ScriptGame.Weather.WeatherModule.I.CurrentWeather = 2
///     eval Q7.ScriptCore.LPlayer.I.PlayerName
///     eval Q7.ScriptGame.PlayerAssetMgr.I.GetPlayerAssetNum(11140000)
///
/// Main thread, between lines of the console: each call adds the modules registered since the last one.
class ConsoleTypes
{
public:
    static constexpr const char* kLibrary = "Q7.Game";

    static void Register();
};

} // namespace Q7::ScriptCore
