/*
 * Counts the cyclone's distance down each frame while the controller is registered for updates.
 * Above the current start distance it closes at the configured transition speed; from there to the
 * minimum it uses the speed given to SetCycloneDistance.
 */
#include "game/storm/CycloneCtrl.h"

#include "base/math/Scalar.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/singleton/SingletonConfig.h"
#include "game/storm/CycloneConfig.h"

#include <algorithm>

namespace Q7::ScriptGame::Cyclone {

void CycloneCtrl::SetCycloneDistance(float startDistance, float endDistance, float decreaseSpeed)
{
    m_StartDistance = startDistance;
    if (m_CurLeftDistance <= 0) {
        m_CurLeftDistance = startDistance;
    }
    m_MaxDistance = startDistance;
    m_MinDistance = endDistance;
    m_DecreaseSpeed = decreaseSpeed;
}

void CycloneCtrl::SetActive(bool active)
{
    m_IsActive = active;
    if (active) {
        FrameUpdateRegistry::I().RegisterUpdate(this, &CycloneCtrl::Tick);
    } else {
        FrameUpdateRegistry::I().UnregisterUpdate(this);
    }
}

void CycloneCtrl::Tick(float dt)
{
    if (m_CurLeftDistance <= 0) {
        return;
    }
    // Reached when a new start is set below the distance left: 62 left and a start of 60 take 4 s
    // at 0.5 per second.
    if (m_CurLeftDistance > m_StartDistance) {
        m_CurLeftDistance -= QEL::SingletonConfig<CycloneConfig>::OrDefaults().CycloneStageTransitionSpeed * dt;
        m_CurDistance = base::RoundToInt(m_CurLeftDistance);
        return;
    }
    if (m_CurLeftDistance > m_MinDistance) {
        m_CurLeftDistance -= m_DecreaseSpeed * dt;
        m_CurDistance = base::RoundToInt(std::min(std::max(m_CurLeftDistance, m_MinDistance), m_MaxDistance));
        // Snaps once the rounded value reaches the minimum: 10.4 rounds to 10 and ends there.
        if (m_MinDistance >= static_cast<float>(m_CurDistance)) {
            m_CurLeftDistance = m_MinDistance;
        }
    }
}

} // namespace Q7::ScriptGame::Cyclone
