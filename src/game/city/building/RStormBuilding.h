#pragma once

#include "game/city/building/RBuilding.h"
#include "game/storm/StormTargets.h"

#include <set>

namespace XCfg {
struct StormGameBuilding;
}

namespace Q7::ScriptGame::City {

namespace Event {
struct TEventPaddleWheelStateUpdate;
}

class LPaddleWheel;

/// A building of the storm game on screen: a target that the storm's attacks damage and its workers repair. It shows
/// a damage bubble, whose tap sends workers, a repair bubble while they work, and is swapped for its wreck once it
/// breaks. It is known to the storm game by its id from its creation to its destruction. Main thread only.
class RStormBuilding : public RBuilding, public StormGame::IAttackTarget, public StormGame::IRepairTarget
{
public:
    static inline const Vector3 RepairBubbleOffset{0, -1.5F, 0};
    static inline const Vector3 HpBubbleOffset{0, 2.2F, 0};

    std::string ClassName() const override { return "RStormBuilding"; }
    bool IgnoreSelect() const override { return true; }
    void OnCreate(const Ref<LCityEntity>& entity) override;
    void OnDestroy() override;

    Ptr<XCfg::StormGameBuilding> StormBuildingCfg() const;
    int64_t WidgetId() const { return m_WidgetId; }
    void SetWidgetId(int64_t id);
    void ClearWidget();
    void OnRepairBubbleClick();
    void OnBroken();

    // ---- The storm's target

    Vector3 TargetPos() const override;
    Vector3 TargetRenderPos() const override;
    int64_t TargetId() const override { return ID(); }
    int32_t TargetCfgId() const override { return CfgID(); }
    RectInt TargetRect() const override;
    Vector3 TargetExtents() const override;
    Ref<Node> AttackTargetGo() const override;
    float AttackTargetRadius() const override;
    /// Not while the game is paused, nor before the model has arrived.
    void UnderAttack(StormGame::IAttack* attack, float damage) override;
    /// Decorations are never attacked.
    bool CanBeAttack() const override;
    float Damage() const override { return m_Damage; }
    void SetDamage(float damage) override { m_Damage = damage; }
    std::set<int64_t>* Repairers() override { return m_Repairers ? &*m_Repairers : nullptr; }
    void SetRepairers(std::set<int64_t> repairers) override { m_Repairers = std::move(repairers); }
    void OnRepairStateChange(StormGame::RepairState pre, StormGame::RepairState cur) override;
    float MaxHp() const override { return 100; }
    void OnHpChange(float /*pre*/, float /*currentHp*/, float /*damage*/, float /*repair*/) override {}
    /// The city hall only in a game that is played for real.
    bool CanBroken() const override;

protected:
    void OnRemoveAllWidgets() override { ClearWidget(); }
    /// The shared test: the building's row exists and it is no decoration.
    bool IsAttackable() const;

private:
    int64_t m_WidgetId = 0;
    float m_Damage = 0;
    std::optional<std::set<int64_t>> m_Repairers;
    int64_t m_RegisteredId = -1;
};

/// The storm game's paddle wheel. In a practice game it cannot be attacked and shows the city wheel's bubbles.
class RStormPaddleWheel final : public RStormBuilding
{
public:
    static inline const Vector3 BubbleOffset{0, 4, 0};
    static inline const Vector3 ProgressOffset{4, 1.2F, 4};

    std::string ClassName() const override { return "RStormPaddleWheel"; }
    void OnCreate(const Ref<LCityEntity>& entity) override;
    void OnEntityStateChange(CityEntityState curr, CityEntityState prev) override;
    void OnDestroy() override;
    bool CanBeAttack() const override;

    void RefreshStormPaddleWheelBubble(const Ref<LPaddleWheel>& paddleWheel);
    int64_t BubbleId() const { return m_BubbleId; }

private:
    void OnPaddleWheelStateUpdate(const Event::TEventPaddleWheelStateUpdate& event);
    void CloseBubble();

    int64_t m_BubbleId = 0;
};

} // namespace Q7::ScriptGame::City
