/*
 * Splits a game's attack value into waves when constructed and hands them out one by one on the
 * game-play clock. Start fixes the time from which the waves are counted, GenerateAttack checks
 * whether the next one is due, and DoGenerate spends its value on randomly drawn attack rows until
 * next to nothing is left or no attack type can be used.
 */
#include "game/storm/StormGameAttackGenerator.h"

#include "config/tables/constants.h"
#include "config/tables/storm.h"
#include "game/kit/utils/LRandom.h"
#include "game/storm/AttackSystem.h"
#include "game/storm/StormGameMgr.h"
#include "game/storm/StormGameUtil.h"

#include <cmath>
#include <map>

namespace Q7::ScriptGame::StormGame {

StormGameAttackGenerator::StormGameAttackGenerator(Ptr<XCfg::StormGame> gameCfg, float totalValue)
    : m_GameCfg(std::move(gameCfg)), m_TotalValue(totalValue)
{
    // Stays in the unit of the clock, while DistributeAttackValue works on the same setting
    // divided by 1000.
    m_GenerateInterval = m_GameCfg ? m_GameCfg->RefreshInterval : 0;
    DistributeAttackValue();
}

float StormGameAttackGenerator::NormalDistribution(float x, float mu, float sigma)
{
    return (0.3989423F / sigma) * std::exp((x - mu) * (x - mu) / (-2 * sigma * sigma));
}

float StormGameAttackGenerator::IntegrateNormalDistribution(float min, float max, float mu, float sigma)
{
    float sum = 0;
    // Both ends can be sampled, so the sum slightly differs from the exact area;
    // DistributeAttackValue books the difference into wave 0.
    while (min <= max) {
        sum += NormalDistribution(min, mu, sigma) * IntegrateDx;
        min += IntegrateDx;
    }
    return sum;
}

// An interval or a spread that is not positive leaves no curve to share along: the whole total then comes at once,
// as wave 0, instead of a loop without end or waves that are not numbers.
void StormGameAttackGenerator::DistributeAttackValue()
{
    m_AttackValues.clear();
    float remaining = m_TotalValue;
    if (m_GameCfg && m_GameCfg->RefreshInterval > 0 && m_GameCfg->NormalDistSigma > 0) {
        const float interval = static_cast<float>(m_GameCfg->RefreshInterval) / 1000;
        const float duration = static_cast<float>(m_GameCfg->RefreshDuration) / 1000;
        const float mu = duration * 0.5F;
        const auto sigma = static_cast<float>(m_GameCfg->NormalDistSigma);
        // With an interval of 2 and a duration of 10, c runs through 2, 4, 6, 8 and 10, which
        // makes five shares and, with wave 0, six waves. A tail shorter than an interval gets no
        // wave of its own.
        for (float c = interval; interval <= duration && c <= duration; c += interval) {
            const float share = IntegrateNormalDistribution(c - interval, c, mu, sigma) * m_TotalValue;
            m_AttackValues.push_back(share);
            remaining -= share;
        }
    }
    // Goes in front last, because the remainder is known only after all shares are taken off. It
    // also moves each share to the index that matches the end of its interval.
    m_AttackValues.insert(m_AttackValues.begin(), remaining);
}

void StormGameAttackGenerator::Start(int64_t startTime)
{
    m_GameStartTime = startTime;
    m_NeedGenerateTime = startTime;
}

void StormGameAttackGenerator::GenerateAttack(const AttackSystem& owner, std::vector<AttackData>& result)
{
    if (StormGameMgr::I().GamePlayCurrentTime() < m_NeedGenerateTime ||
        m_GenerateIndex >= static_cast<int32_t>(m_AttackValues.size())) {
        return;
    }
    DoGenerate(owner, m_AttackValues[static_cast<size_t>(m_GenerateIndex)], result);
    ++m_GenerateIndex;
    // Counted from the start and not from now, so a late frame does not push back the waves after
    // it.
    m_NeedGenerateTime = m_GameStartTime + m_GenerateInterval * m_GenerateIndex;
}

void StormGameAttackGenerator::DoGenerate(const AttackSystem& owner, float value, std::vector<AttackData>& result) const
{
    const int32_t level = m_GameCfg ? m_GameCfg->AttackLvl : 0;
    // Rows that deal nothing would never use the wave up, so they take no part.
    std::map<int32_t, std::vector<Ptr<XCfg::StormGameAttack>>> byType;
    // Rows are passed over up to the first whose AttackLvl is not above the level; from there on
    // the level is no longer checked, so the result depends on the order of GetSortedAttacks.
    bool skipping = true;
    for (const Ptr<XCfg::StormGameAttack>& row : StormGameUtil::GetSortedAttacks()) {
        if (skipping && row->AttackLvl > level) {
            continue;
        }
        skipping = false;
        if (row->AttackVal > 0) {
            byType[row->AttackType].push_back(row);
        }
    }
    for (auto& [type, rows] : byType) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a->AttackVal > b->AttackVal; });
    }
    const int32_t dotDamage = XCfg::ConstMiniGame::I().DOTDamage();
    // Each pass either removes a type or takes a positive damage off the value, so the loop comes
    // to an end.
    while (value > 0.001F && !byType.empty()) {
        auto type = byType.begin();
        std::advance(type, LRandom::GetRandom(0, static_cast<int>(byType.size())));
        if (StormGameUtil::IsAttackTypeUnique(type->first) && owner.IsAttackTypeExecuting(type->first)) {
            // The type is out for this wave only, as byType is built anew for each one.
            byType.erase(type);
            continue;
        }
        const std::vector<Ptr<XCfg::StormGameAttack>>& rows = type->second;
        // Rows run from the highest value down. With 50, 20 and 5 and a value of 30, index becomes
        // 1 and the draw is between 20 and 5. If no row fits, the smallest one stays chosen.
        size_t index = rows.size() - 1;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (static_cast<float>(rows[i]->AttackVal) <= value) {
                index = i;
                break;
            }
        }
        // A smallest row of 40 against a value of 10 is 4 times too big and drops the type; one of
        // 25 is kept, and its damage is cut to 10 below.
        if (static_cast<float>(rows[index]->AttackVal) / value > 3) {
            byType.erase(type);
            continue;
        }
        const Ptr<XCfg::StormGameAttack>& row =
            rows[static_cast<size_t>(LRandom::GetRandom(static_cast<int>(index), static_cast<int>(rows.size())))];
        AttackData attack;
        attack.Id = LRandom::GetRandomL();
        attack.Type = row->AttackType;
        attack.Damage = std::min(value, static_cast<float>(row->AttackVal));
        attack.TargetNum = row->TargetNum;
        attack.Dot = static_cast<float>(dotDamage);
        attack.DotInterval = 1000;
        attack.DotDuration = row->DotTime;
        result.push_back(attack);
        value -= attack.Damage;
    }
}

} // namespace Q7::ScriptGame::StormGame
