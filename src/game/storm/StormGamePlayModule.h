#pragma once

#include "core/singleton/Singleton.h"
#include "game/Fwd.h"
#include "game/storm/AttackTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace XCfg {
struct StormGame;
}

namespace Q7::ScriptGame::StormGame {

class AttackSystem;
class IRepairTarget;
class RepairSystem;
class ScoreSystem;
class StormGameAttackGenerator;
class StormGameTargetSelector;
struct TEventRepairStateChange;

/// The rules of one storm game: the targets, the total attack value, the attack, repair and score systems, the three
/// milestones on the game-play clock, and the end. Main thread only.
class StormGamePlayModule final : public QEL::Singleton<StormGamePlayModule>
{
public:
    StormGamePlayModule();
    ~StormGamePlayModule() override;

    /// Nothing is made for a game without its row.
    void Init(int gameCfgId);
    void Start();
    void DeInit();
    /// The player asks for the repair of a damaged building; too few idle workers give a tip and nothing else.
    void StartRepair(const IRepairTarget& target);
    void EndGame();
    void Update(float dt);

    /// W workers could repair this much in the game, divided by a building's average crew, times the difficulty.
    static float TotalAttackValueOf(float difficulty, int32_t workers, int32_t crewSum, int32_t targets,
                                    int64_t duration, int32_t repairSpeed);

    Ptr<AttackSystem> WeatherAttackSystem;
    Ptr<StormGame::RepairSystem> RepairSystem;
    Ptr<StormGame::ScoreSystem> ScoreSystem;
    int64_t StormGameStartTime = 0;
    int64_t StormGameAttackFinishTime = 0;
    int64_t StormGameEndTime = 0;
    Ptr<XCfg::StormGame> GameCfg;
    float TotalAttackValue = 0;
    bool IsEnd = false;
    bool IsAllAttackFinish = false;

    const TargetList& Targets() const { return m_Targets; }

private:
    void OnRepairStateChange(const TEventRepairStateChange& event);

    TargetList m_Targets;
    std::unique_ptr<StormGameAttackGenerator> m_Generator;
    std::unique_ptr<StormGameTargetSelector> m_Selector;
};

} // namespace Q7::ScriptGame::StormGame
