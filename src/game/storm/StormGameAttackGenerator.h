#pragma once

#include "game/Fwd.h"
#include "game/storm/AttackTypes.h"

#include <cstdint>
#include <vector>

namespace XCfg {
struct StormGame;
}

namespace Q7::ScriptGame::StormGame {

/// Shares a game's total attack value out over its attack period along a bell curve centred on the period's middle,
/// one share per refresh interval, and turns each share, when it is due, into attacks drawn from the attack table.
/// Wave 0, due at the start, deals what the curve leaves outside the intervals. Main thread only.
class StormGameAttackGenerator final : public IAttackGenerator
{
public:
    /// Integration step, in seconds.
    static constexpr float IntegrateDx = 0.01F;

    StormGameAttackGenerator(Ptr<XCfg::StormGame> gameCfg, float totalValue);

    void Start(int64_t startTime) override;
    /// At most one wave a frame, on the game-play clock.
    void GenerateAttack(const AttackSystem& owner, std::vector<AttackData>& result) override;

    static float NormalDistribution(float x, float mu, float sigma);
    /// A left Riemann sum from `min` while the sample point, summed in float, is not above `max`.
    static float IntegrateNormalDistribution(float min, float max, float mu, float sigma);

    const std::vector<float>& AttackValues() const { return m_AttackValues; }
    /// The wave of this value, as it would be generated now.
    void DoGenerate(const AttackSystem& owner, float value, std::vector<AttackData>& result) const;

private:
    void DistributeAttackValue();

    int64_t m_GenerateInterval = 0;
    int64_t m_NeedGenerateTime = 0;
    int64_t m_GameStartTime = 0;
    int32_t m_GenerateIndex = 0;
    std::vector<float> m_AttackValues;
    Ptr<XCfg::StormGame> m_GameCfg;
    float m_TotalValue = 0;
};

} // namespace Q7::ScriptGame::StormGame
