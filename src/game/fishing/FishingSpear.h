#pragma once

#include "base/math/Vector3.h"
#include "game/Fwd.h"

#include <cstdint>

namespace XCfg {
struct FishingWeapon;
}

namespace Q7::ScriptGame::FishingGame {

/// A thrown spear: it flies along the designer's curve to the shark's bone, or to the water beside it on a miss,
/// splashes near the end, and on a hit sticks to the shark and deals the weapon's attack. A missed spear is hidden and
/// reused. Main thread only.
class RFishingEntitySpear final : public Object
{
public:
    static constexpr int32_t SpearCfgID = 20060001;

    void OnCreate(const Ref<Node>& parent);
    void Start(Vector3 startPos, Vector3 targetPos, bool isMiss);
    void Update(float dt);
    void UpdatePositionByLinearLerp(float t);
    void ShowEffect();

    bool Enable() const { return m_Enable; }
    bool CanReuse() const { return !m_Enable && m_IsMiss; }
    int32_t Attack() const;
    bool IsMiss() const { return m_IsMiss; }

private:
    bool m_Enable = false;
    Ref<Node> m_SpearRoot;
    Vector3 m_StartPos;
    Vector3 m_TargetPos;
    float m_Time = 0;
    bool m_IsMiss = false;
    bool m_EffectShown = false;
    Ptr<XCfg::FishingWeapon> m_Weapon;
};

} // namespace Q7::ScriptGame::FishingGame
