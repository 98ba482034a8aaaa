#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"
#include "game/city/sea/MoveStrategy.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
} // namespace engine

namespace Q7::ScriptGame::City {

/// Swims a model along the paths that its move strategy hands it, steering round boards and buildings, and swims
/// straight on, still steering, while it has no path or waits for one. Main thread only.
class SharkCtrl final : public engine::Component
{
public:
    static void RegisterType();

    void Awake() override;
    void Update() override;

    /// Takes the strategy and steps once at once.
    void SetMoveStrategy(Ptr<MoveStrategy> strategy);

    MoveStrategyType MoveStrategyType = MoveStrategyType::AroundCity;
    float MoveSpeed = 5.1f;
    float RotSpeed = 0.9f;
    float Acceleration = 15;
    float ArriveSqrThreshold = 36;
    Vector2 PathDurationRange{5, 15};

    float CurrentMoveSpeed() const { return m_MoveSpeed; }
    bool IsThinking() const { return m_Thinking; }
    const std::vector<Vector3>& Path() const { return *m_Path; }
    int PathIndex() const { return m_Index; }

    // The steps of a frame, open to tests.

    /// True when free (no path to follow).
    bool UpdateMotion();
    bool MoveTo(Vector3 target);
    void Move(Vector3 forward);
    bool GetCollisionNormal(Vector3 pos, Vector3 dir, Vector3& normal, float angle);
    static bool CheckNotWater(Vector3 start, Vector3 dir, float stepCount, float stepSize, Vector2Int& cell);
    void AdjustForward(Vector3 pos, Vector3 forward, Vector3 normal, Vector3& newForward, int iterateCount);
    Vector3 ForwardAloneNormal(Vector3 forward, Vector3 normal, Vector3& solveDir) const;
    /// Positive angles turn +z towards +x.
    static Vector3 TurnAboutY(Vector3 v, float degrees);

private:
    void Step();
    void InitMoveStrategy();
    Task<> RefreshPathAsync();
    void UpdateAnimation();

    float m_LastCollisionTime = 0;
    float m_MoveSpeedScale = 1;
    float m_MoveSpeed = 0;
    float m_RotSpeed = 0;
    float m_TargetMoveSpeed = 0;
    Ref<engine::Animator> m_Animator;
    Ptr<MoveStrategy> m_MoveStrategy;
    std::shared_ptr<std::vector<Vector3>> m_Path = std::make_shared<std::vector<Vector3>>();
    int m_Index = 0;
    bool m_Thinking = false;
    float m_PathEndTime = 0;
};

} // namespace Q7::ScriptGame::City
