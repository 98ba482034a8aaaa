#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <cstdint>
#include <map>
#include <vector>

namespace cspb {
class FunctionOpenNtf;
} // namespace cspb

namespace XCfg {
struct FunctionOpen;
} // namespace XCfg

namespace Q7::ScriptGame::FunctionOpen {

class FunctionOpenComp;
class FunctionUnlockBehaviorCtrl;

/// Which game functions are open, closed or already announced, as the server lists them by function type, and the
/// components that show each function on screen. A function that opens during play runs its unlock sequence: the
/// server hears that it is being shown, the announcement window plays, and the component takes its open look. One
/// sequence runs at a time. Main thread only.
///
///     if (FunctionOpenMgr::I().CheckFunctionOpen(funcId)) { ... }
class FunctionOpenMgr final : public SingletonModule<FunctionOpenMgr>, public QEL::IFrameUpdateEvent
{
public:
    void Init() override;
    /// Drops every list, component, sequence and row. Until the next `Init` components neither register nor
    /// unregister.
    void DeInit() override;
    void Update(float dt) override;

    /// The first component of an id stays registered.
    void RegisterFunction(FunctionOpenComp& comp);
    /// Removes the entry only when it is this component.
    void UnRegisterFunction(const FunctionOpenComp& comp);
    Ref<FunctionOpenComp> GetFunction(std::int32_t funcId) const;

    bool CheckFunctionOpen(std::int32_t funcId) const;
    bool CheckFunctionClosed(std::int32_t funcId) const;
    /// The function's row, or none. Every component asks for its row whenever it is enabled, so the rows are read
    /// once and kept until `DeInit`, rather than read again each time from a table that lets them go when idle.
    Ptr<XCfg::FunctionOpen> Row(std::int32_t funcId) const;
    /// The id of the first row of the type, in table order; 0 when none.
    std::int32_t FirstIdOfType(std::int32_t funcType) const;
    /// Refreshes every registered component; the HUD calls it after each scene load.
    void InitFunctionState();

    /// A full list has arrived.
    bool Initialized() const { return m_Initialized; }
    const std::vector<std::int32_t>& OpenedFuncs() const { return m_OpenedFuncs; }
    const std::vector<std::int32_t>& ClosedFuncs() const { return m_ClosedFuncs; }
    const std::vector<std::int32_t>& ShowedFuncs() const { return m_ShowedFuncs; }
    bool IsUnlockRunning() const;

    void OnFunctionOpenNtf(const cspb::FunctionOpenNtf& ntf);

private:
    void AddUnlockBehavior(std::int32_t funcId);
    void UpdateFuncStateOf(std::int32_t funcType);
    /// The kept rows, read at the first question.
    const std::vector<Ptr<XCfg::FunctionOpen>>& Rows() const;

    bool m_IsInited = false;
    bool m_Initialized = false;
    std::map<std::int32_t, Ref<FunctionOpenComp>> m_Functions;
    std::vector<std::int32_t> m_OpenedFuncs;
    std::vector<std::int32_t> m_ClosedFuncs;
    std::vector<std::int32_t> m_ShowedFuncs;
    Ptr<FunctionUnlockBehaviorCtrl> m_RunningCtrl;
    std::vector<Ptr<FunctionUnlockBehaviorCtrl>> m_UnlockBehaviorCtrl;
    /// In table order.
    mutable std::vector<Ptr<XCfg::FunctionOpen>> m_Rows;
    mutable bool m_RowsRead = false;
};

} // namespace Q7::ScriptGame::FunctionOpen
