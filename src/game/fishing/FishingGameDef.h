#pragma once

#include <cstdint>

namespace Q7::ScriptGame::FishingGame {

/// Where a fishing game stands; only `Play` and `Pause` can be left.
enum class FishingGameState : std::int32_t
{
    None = 0,
    Enter = 1,
    Play = 2,
    Pause = 3,
    Exit = 4,
};

/// What the shark is doing.
enum class SharkState : std::int32_t
{
    Wander = 0,
    Attack = 1,
    Dead = 2,
};

namespace FishingGameDef {
/// The display keys of the two scenes' assets.
inline constexpr std::int32_t DayScene = 1511000411;
inline constexpr std::int32_t NightScene = 1511000412;
inline constexpr const char* DaySceneName = "Q7_FightFish_Sun";
inline constexpr const char* NightSceneName = "Q7_FightFish_Storm";
/// The effects of a spear that lands: the splash of every throw and the blood of a hit.
inline constexpr std::int32_t SplashEffect = 1511000481;
inline constexpr std::int32_t HitEffect = 1511000480;
} // namespace FishingGameDef

/// The server's verdict on a game arrived; the sender is `FishingGameMgr`.
struct TEventFishingGameEnd
{};

} // namespace Q7::ScriptGame::FishingGame
