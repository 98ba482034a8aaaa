#pragma once

#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame::Cyclone {

/// The distance of the cyclone that approaches the island: it counts down each frame while active, from a storm's
/// start distance to its closest one, and closes at a slower pace to a new start that lies nearer. Main thread only.
class CycloneCtrl final : public QEL::SingletonActivableSubModule<CycloneCtrl>
{
public:
    /// A countdown already running keeps its remaining distance.
    void SetCycloneDistance(float startDistance, float endDistance, float decreaseSpeed);
    void SetActive(bool active) override;
    void Tick(float dt);

    /// The remaining distance, clamped and taken to the nearest integer, a half to the even one.
    int CurDistance() const { return m_CurDistance; }
    float LeftDistance() const { return m_CurLeftDistance; }

private:
    float m_CurLeftDistance = 0;
    float m_MinDistance = 0;
    float m_DecreaseSpeed = 0;
    float m_StartDistance = 0;
    float m_MaxDistance = 0;
    int m_CurDistance = 0;
};

} // namespace Q7::ScriptGame::Cyclone
