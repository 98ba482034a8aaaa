#pragma once

#include "base/math/Vector3.h"
#include "core/singleton/SingletonSceneComponent.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame::FishingGame {

struct MovementRange;

/// Marks out the sector before the fishing camera in which the shark may swim, and the ring around the shark where a
/// missed spear falls, in the engine's debug lines while they are switched on. The corners are worked out when it
/// starts. Main thread only.
class FishingGameGizmos final : public QEL::SingletonSceneComponent<FishingGameGizmos>
{
public:
    static void RegisterType();
    void Start() override;
    void Update() override;

    /// The corners on the ground for a camera at `camera` looking along `forward`.
    void SetCorners(Vector3 camera, Vector3 forward, const MovementRange& range);

    Vector3 m_TopLeft;
    Vector3 m_TopRight;
    Vector3 m_BottomRight;
    Vector3 m_BottomLeft;
};

} // namespace Q7::ScriptGame::FishingGame
