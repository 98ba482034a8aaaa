#pragma once

#include "base/math/Vector3.h"
#include "core/singleton/SingletonSceneComponent.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame::FishingGame {

struct MovementRange;

/// Marks out, for an editor's debug drawing, the sector before the fishing camera in which the shark may swim: its
/// four corners, worked out when it starts. The game draws no debug lines. Main thread only.
class FishingGameGizmos final : public QEL::SingletonSceneComponent<FishingGameGizmos>
{
public:
    static void RegisterType();
    void Start() override;

    /// The corners on the ground for a camera at `camera` looking along `forward`.
    void SetCorners(Vector3 camera, Vector3 forward, const MovementRange& range);

    Vector3 m_TopLeft;
    Vector3 m_TopRight;
    Vector3 m_BottomRight;
    Vector3 m_BottomLeft;
};

} // namespace Q7::ScriptGame::FishingGame
