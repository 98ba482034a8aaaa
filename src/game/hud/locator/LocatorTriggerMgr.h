#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Vector3.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace XCfg {
struct Cursor;
} // namespace XCfg

namespace Q7::ScriptGame {

class UILocatorComponent;

/// The arrow shown for one cursor type.
struct LocatorDesc
{
    int UnitType = 0;
    int Priority = 0;
    Ref<UILocatorComponent> Locator;
};

/// Finds the candidates of its cursor types and offers them to `LocatorTriggerMgr::Trigger`.
class ILocatorTrigger : public Object
{
public:
    using CheckFunc = std::function<bool(std::int64_t id)>;

    virtual void Init() = 0;
    virtual void DeInit() = 0;
    virtual bool Dirty() const = 0;
    virtual void SetDirty(bool dirty) = 0;
    virtual void Refresh(int type) = 0;
    /// Empty when the unit type has no test.
    virtual CheckFunc GetCheckFunc(int type, int unitType) = 0;
    virtual bool NeedRefresh() = 0;
};

/// Keeps at most one edge arrow per cursor type, pointed at the candidate of the best priority, and among equals at
/// the one nearest a base position. It looks again at most every 500 ms, and only for triggers that events made dirty
/// unless the camera moved. Main thread only.
class LocatorTriggerMgr final : public SingletonActivableModule<LocatorTriggerMgr>, public IFrameLateUpdateEvent
{
public:
    static constexpr std::int64_t RefreshInterval = 500;
    static constexpr float SqrLookAtPosDeltaThreshold = 0.1f;

    void Init() override;
    void DeInit() override;
    void SetActive(bool isActive) override { m_IsActive = isActive; }
    void LateUpdate(float dt) override;

    void Refresh();
    /// Ends the arrows whose scene no longer shows, as the city's under the fishing game, and all of them while the
    /// camera has no scene to point in.
    void EndArrowsOutOfTheirScene();
    /// Whether an arrow was started for this candidate.
    bool Trigger(ILocatorTrigger& trigger, std::int64_t id, const Ref<Node>& target, int cursorCfgId, Vector3 basePos);
    void EndTypeLocator(int type);
    bool GetLocatorDesc(int type, LocatorDesc& desc) const;
    /// Whether the arrow of that type points at the target.
    bool CheckIsCurrent(const Ref<Node>& target, int type) const;
    bool UnitTypeValid(int unitType, int& cursorCfgId) const;
    /// The cursor row of that id as the manager read it first; empty when the table has none.
    Ptr<XCfg::Cursor> CursorRow(int cursorCfgId) const;
    void RefreshTypeLocator(int type);

    /// The unit types of each cursor type, best priority first.
    OrderedMap<int, std::vector<int>> TypeCursor2UnitType;
    ILocatorTrigger* GetTrigger(int type) const;

private:
    void InitUnitTypeCursorCfg();
    void ClearLocators();

    std::optional<OrderedMap<int, int>> m_UnitType2CursorCfgId;
    // Every refresh offers its candidates with their rows, and a camera that moves now and then refreshes at just the
    // pace that would have the table dropped and read again each time: the rows are read once, with the map above.
    OrderedMap<int, Ptr<XCfg::Cursor>> m_CursorRows;
    OrderedMap<int, LocatorDesc> m_TypeLocators;
    OrderedMap<int, Ptr<ILocatorTrigger>> m_TypeLocatorTriggers;
    std::int64_t m_LastRefreshTime = 0;
    Vector3 m_LastLookAtPos;
};

} // namespace Q7::ScriptGame
