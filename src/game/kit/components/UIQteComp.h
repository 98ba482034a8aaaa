#pragma once

#include "engine/scene/Component.h"
#include "game/Fwd.h"

namespace engine {
class ClipPlayer;
struct ClipState;
} // namespace engine

namespace Q7::ScriptGame {

enum class QteStage : std::int32_t
{
    None = 0,
    Ready = 1,
    Start = 2,
    End = 3,
};

/// A stretch of the gauge, in shares of the pointer's way, with its two edge marks.
struct UIQteRange
{
    static constexpr float RangeMin = 0.22f;
    static constexpr float RangeMax = 0.78f;

    /// Maps a share of the pointer clip onto the gauge's span.
    static float Position(float share) { return share * (RangeMax - RangeMin) + RangeMin; }
    bool IsInRange(float value) const;
    void SetEnable(bool enable) const;

    float RangeLeft = 0.3f;
    float RangeRight = 0.7f;
    Ref<Node> AreaEdgeL;
    Ref<Node> AreaEdgeR;
};

/// The quick-time gauge of the fishing game: a pointer sweeps while the press is held, and the release is judged
/// against a good and a perfect range. Main thread only.
class UIQteComp final : public Component
{
public:
    static void RegisterType();

    void Init();
    /// On the press.
    void OnReady();
    /// While the press is held and the gauge may run.
    void OnStart();
    /// On the release.
    void OnEnd();
    bool IsInGoodRange() const;
    bool IsInPerfectRange() const;
    QteStage Stage() const { return m_Stage; }

    UIQteRange m_QteGoodRange;
    UIQteRange m_QtePerfectRange;
    Ref<Node> m_QteBG;
    Ref<Node> m_Pointer;
    Ref<Node> m_MissBG;
    Ref<Node> m_HitMiss;
    Ref<Node> m_HitPerfect;
    float m_QteEndDelay = 1;
    Ref<engine::ClipPlayer> m_QteAnim;

protected:
    void Awake() override;

private:
    void Update() override;
    float PointerShare() const;
    static void Replay(const Ref<engine::ClipPlayer>& player, const char* clip);

    QteStage m_Stage = QteStage::None;
    Ref<engine::ClipPlayer> m_PointerAnim;
    Ref<engine::ClipPlayer> m_HitMissAnim;
    Ref<engine::ClipPlayer> m_HitPerfectAnim;
    double m_OnEndTs = 0;
};

} // namespace Q7::ScriptGame
