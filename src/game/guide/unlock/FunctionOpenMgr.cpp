/*
 * Joins the server's three lists of function types with the components registered by function id,
 * using the table rows to get from one to the other. A full notice replaces the lists; a partial
 * one edits them, refreshes components and queues an unlock sequence for a type not yet announced.
 * Update drives that queue: m_RunningCtrl is the sequence in progress, and it also stays in
 * m_UnlockBehaviorCtrl until it ends. Init has to run before components register, since
 * registration is ignored until then.
 */
#include "game/guide/unlock/FunctionOpenMgr.h"

#include "config/tables/guide.h"
#include "core/events/EventMgr.h"
#include "game/guide/unlock/FunctionOpenComp.h"
#include "game/guide/unlock/FunctionOpenEvents.h"
#include "game/guide/unlock/FunctionOpenUtils.h"
#include "game/guide/unlock/FunctionUnlockBehavior.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/player.h"

#include <algorithm>

namespace Q7::ScriptGame::FunctionOpen {
namespace {

bool Contains(const std::vector<std::int32_t>& list, std::int32_t type)
{
    return std::ranges::find(list, type) != list.end();
}

// Keeps a list free of duplicates when partial notices repeat a type. Full lists are assigned as
// they arrive and do not pass through here.
void Add(std::vector<std::int32_t>& list, std::int32_t type)
{
    if (!Contains(list, type)) {
        list.push_back(type);
    }
}

void Remove(std::vector<std::int32_t>& list, std::int32_t type)
{
    std::erase(list, type);
}

template <class Behavior>
Ptr<IUnlockBehavior> Step(std::int32_t funcId)
{
    const Ptr<Behavior> behavior = New<Behavior>();
    behavior->FuncId = funcId;
    return behavior;
}

} // namespace

void FunctionOpenMgr::Init()
{
    m_IsInited = true;
    MessageMgr::RegisterMsg(this, &FunctionOpenMgr::OnFunctionOpenNtf);
}

void FunctionOpenMgr::DeInit()
{
    MessageMgr::UnregisterMsg(this);
    m_IsInited = false;
    m_Initialized = false;
    m_Functions.clear();
    m_OpenedFuncs.clear();
    m_ClosedFuncs.clear();
    m_ShowedFuncs.clear();
    m_RunningCtrl = nullptr;
    m_UnlockBehaviorCtrl.clear();
    m_Rows.clear();
    m_RowsRead = false;
}

void FunctionOpenMgr::RegisterFunction(FunctionOpenComp& comp)
{
    if (!m_IsInited) {
        return;
    }
    const auto known = m_Functions.find(comp.FuncId);
    // An entry whose reference has gone empty counts as free, so a new component can take over the
    // id.
    if (known == m_Functions.end() || !known->second) {
        m_Functions[comp.FuncId] = Ref<FunctionOpenComp>(&comp);
    }
}

void FunctionOpenMgr::UnRegisterFunction(const FunctionOpenComp& comp)
{
    if (!m_IsInited) {
        return;
    }
    // A second component of the id was never managed: its end must not orphan the first.
    if (const auto known = m_Functions.find(comp.FuncId);
        known != m_Functions.end() && (!known->second || known->second.Get() == &comp)) {
        m_Functions.erase(known);
    }
}

Ref<FunctionOpenComp> FunctionOpenMgr::GetFunction(std::int32_t funcId) const
{
    const auto found = m_Functions.find(funcId);
    return found == m_Functions.end() ? Ref<FunctionOpenComp>() : found->second;
}

const std::vector<Ptr<XCfg::FunctionOpen>>& FunctionOpenMgr::Rows() const
{
    // A separate flag, not m_Rows.empty(), records the read, so an empty table is not asked again
    // on each lookup.
    if (!m_RowsRead) {
        m_Rows = XCfg::FunctionOpen::I().All();
        m_RowsRead = true;
    }
    return m_Rows;
}

Ptr<XCfg::FunctionOpen> FunctionOpenMgr::Row(std::int32_t funcId) const
{
    const auto found =
        std::ranges::find_if(Rows(), [funcId](const Ptr<XCfg::FunctionOpen>& row) { return row->Id == funcId; });
    return found == Rows().end() ? nullptr : *found;
}

std::int32_t FunctionOpenMgr::FirstIdOfType(std::int32_t funcType) const
{
    const auto found =
        std::ranges::find_if(Rows(), [funcType](const Ptr<XCfg::FunctionOpen>& row) { return row->Typ == funcType; });
    return found == Rows().end() ? 0 : (*found)->Id;
}

bool FunctionOpenMgr::CheckFunctionOpen(std::int32_t funcId) const
{
    // An id without a row becomes type 0, so the answer then depends on whether the list holds 0.
    return Contains(m_OpenedFuncs, FunctionOpenUtils::FuncIdToFuncType(funcId));
}

bool FunctionOpenMgr::CheckFunctionClosed(std::int32_t funcId) const
{
    return Contains(m_ClosedFuncs, FunctionOpenUtils::FuncIdToFuncType(funcId));
}

void FunctionOpenMgr::InitFunctionState()
{
    // A component's refresh may register or unregister others.
    const std::map<std::int32_t, Ref<FunctionOpenComp>> functions = m_Functions;
    for (const auto& [id, comp] : functions) {
        if (comp) {
            comp->UpdateFuncState();
        }
    }
}

bool FunctionOpenMgr::IsUnlockRunning() const
{
    return static_cast<bool>(m_RunningCtrl) || !m_UnlockBehaviorCtrl.empty();
}

void FunctionOpenMgr::OnFunctionOpenNtf(const cspb::FunctionOpenNtf& ntf)
{
    // A full list is taken as the state so far: it queues no sequence, fires no event and
    // refreshes no component. Components pick it up at their next UpdateFuncState, for instance
    // through InitFunctionState.
    if (ntf.isAllData) {
        m_ClosedFuncs = ntf.closedList;
        m_OpenedFuncs = ntf.openedList;
        m_ShowedFuncs = ntf.showedList;
        m_Initialized = true;
        return;
    }
    // Closings are applied before openings, so a type in both lists ends up open. With 5 in each,
    // this loop puts it in m_ClosedFuncs and the next one moves it to m_OpenedFuncs.
    for (const std::int32_t type : ntf.closedList) {
        Add(m_ClosedFuncs, type);
        Remove(m_OpenedFuncs, type);
        UpdateFuncStateOf(type);
    }
    for (const std::int32_t type : ntf.openedList) {
        Add(m_OpenedFuncs, type);
        Remove(m_ClosedFuncs, type);
        if (Contains(m_ShowedFuncs, type)) {
            // Announced before: the component only needs its new look.
            UpdateFuncStateOf(type);
            continue;
        }
        const std::int32_t funcId = FunctionOpenUtils::FuncTypeToFuncId(type);
        // The component is not refreshed here, because the last step of the sequence does that
        // after the announcement. The event fires even when no sequence could be queued, and
        // carries 0 if the type has no row.
        AddUnlockBehavior(funcId);
        EventMgr::I().FireEvent(this, TEventFunctionOpen{.FuncId = funcId});
    }
    // Merged last, so the loop above judges by what had been announced before this notice.
    for (const std::int32_t type : ntf.showedList) {
        Add(m_ShowedFuncs, type);
    }
}

// Reaches the one component registered under the id of the type's first row, and does nothing when
// there is none.
void FunctionOpenMgr::UpdateFuncStateOf(std::int32_t funcType)
{
    if (const Ref<FunctionOpenComp> comp = GetFunction(FunctionOpenUtils::FuncTypeToFuncId(funcType))) {
        comp->UpdateFuncState();
    }
}

void FunctionOpenMgr::AddUnlockBehavior(std::int32_t funcId)
{
    const Ptr<XCfg::FunctionOpen> row = Row(funcId);
    if (!GetFunction(funcId) || !row) {
        return;
    }
    const Ptr<FunctionUnlockBehaviorCtrl> ctrl = New<FunctionUnlockBehaviorCtrl>();
    ctrl->AddBehavior(Step<UnlockBehaviorSendReq>(funcId));
    // Only ControlMode 1 gets the announcement window; other modes go straight from the request to
    // the refresh.
    if (row->ControlMode == 1) {
        ctrl->AddBehavior(Step<UnlockBehaviorShowUI>(funcId));
    }
    ctrl->AddBehavior(Step<UnlockBehaviorUpdateFuncState>(funcId));
    m_UnlockBehaviorCtrl.push_back(ctrl);
    // An idle manager starts the sequence at once; otherwise it waits in the queue for Update.
    // m_RunningCtrl is set before OnStart so that a sequence added meanwhile queues behind this
    // one.
    if (!m_RunningCtrl) {
        m_RunningCtrl = ctrl;
        ctrl->OnStart();
    }
}

void FunctionOpenMgr::Update(float dt)
{
    if (m_RunningCtrl) {
        // The local reference keeps the sequence alive even if the members are cleared during
        // OnUpdate. The comparison further down then leaves a changed m_RunningCtrl alone.
        const Ptr<FunctionUnlockBehaviorCtrl> running = m_RunningCtrl;
        running->OnUpdate(dt);
        if (running->End) {
            std::erase(m_UnlockBehaviorCtrl, running);
            if (m_RunningCtrl == running) {
                m_RunningCtrl = nullptr;
            }
        }
    } else if (!m_UnlockBehaviorCtrl.empty()) {
        // Being the else branch, this starts the next sequence on the update after the previous
        // one ended. The entry stays at the front of the queue until it ends.
        m_RunningCtrl = m_UnlockBehaviorCtrl.front();
        m_RunningCtrl->OnStart();
    }
}

} // namespace Q7::ScriptGame::FunctionOpen
