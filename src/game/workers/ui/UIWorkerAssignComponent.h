#pragma once

#include "engine/scene/Component.h"
#include "game/Fwd.h"

#include <cstdint>
#include <vector>

namespace QEL::UI {
class QELText;
} // namespace QEL::UI

namespace Q7::ScriptGame {

namespace City {
class LBuilding;
} // namespace City
struct TEventOnAllotDataChange;

/// A building's workers in a building window: occupied and usable slots, a face per slot, up to two building buffs,
/// and the way to the worker selection. Its parts are set on the template. Main thread only.
class UIWorkerAssignComponent final : public Component
{
public:
    static void RegisterType();

    void SetData(std::int64_t buildingId);
    void Refresh();
    /// Opens the worker selection for the building.
    void OpenSelect() const;

    Ref<QELText> LabWorkerNum;
    Ref<Node> BuffRoot;
    Ref<Node> GoWorkerItem;
    Ref<Node> GoBtnAssign;
    Ref<Node> Bg;
    std::int32_t MaxShowBuffCount = 2;

    const std::vector<std::int64_t>& Workers() const { return m_Workers; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAllotDataChange(const TEventOnAllotDataChange& event);
    void RefreshBuffs(const std::vector<std::int64_t>& occupants);

    Ptr<City::LBuilding> m_Building;
    std::int32_t m_CurrentMaxWorkerNum = 0;
    std::int32_t m_MaxWorkerNum = 0;
    std::int32_t m_BuildingCfgId = 0;
    std::vector<Ref<Node>> m_WorkerItems;
    std::vector<std::int64_t> m_Workers;
    bool m_ClickReady = false;
};

} // namespace Q7::ScriptGame
