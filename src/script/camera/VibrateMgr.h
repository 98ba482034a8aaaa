#pragma once

/// Vibrations with which a developer tries the device's motor.
namespace Q7::ScriptCore::VibrateMgr {

/// Where a feature would vibrate. The game plays none there.
inline void Play() {}
/// Three seconds in the shape of an explosion.
void Test0();
/// Two seconds at full strength.
void Test1();

} // namespace Q7::ScriptCore::VibrateMgr
