#pragma once

// The display keys of the icons on the world map's troop buttons.

namespace QEL::UI::ETroopButtonDisplayKey {

inline constexpr int Info = 15110151;
inline constexpr int Relay = 151106019;
inline constexpr int MoveCur = 151106332;
inline constexpr int Attack = 151106333;
inline constexpr int Trade = 151107047;
inline constexpr int Emoji = 151107048;
inline constexpr int Station = 151107049;

} // namespace QEL::UI::ETroopButtonDisplayKey

namespace QEL::UI::PopTroopButtonDisplayKey {

inline constexpr int Move = 15110151;
inline constexpr int OpenRally = 151106705;
inline constexpr int CloseRally = 151106707;
inline constexpr int JoinRally = 151106706;
inline constexpr int AttackRally = 151106704;
inline constexpr int attack = 151106804;
inline constexpr int returnTown = 151106805;
inline constexpr int Scout = 151106796;
inline constexpr int face = 151106797;

} // namespace QEL::UI::PopTroopButtonDisplayKey
