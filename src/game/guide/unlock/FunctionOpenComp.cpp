/*
 * Keeps a UI node in step with the state the manager holds for FuncId. Awake registers the
 * component, and it, OnEnable and the manager refresh through UpdateFuncState, which picks one of
 * three looks. Those looks share m_LockObj: SetLocked creates it, while SetOpen and SetClosed
 * remove it before they touch the node. OnDestroy leaves the manager and drops the lock.
 */
#include "game/guide/unlock/FunctionOpenComp.h"

#include "config/tables/guide.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "game/guide/unlock/FunctionOpenMgr.h"
#include "game/kit/i18n/I18nUtils.h"
#include "script/tips/FloatTips.h"
#include "ui/helpers/Listeners.h"
#include "ui/widgets/images/QELImage.h"

namespace Q7::ScriptGame::FunctionOpen {
namespace {

constexpr std::int64_t kLockTipDisplayKey = 15111053;

void SetGrey(const Ref<Node>& node, bool grey)
{
    for (const Ref<QELImage>& image : node->GetComponentsInChildren<QELImage>(true)) {
        image->SetGrey(grey);
    }
}

} // namespace

void FunctionOpenComp::RegisterType()
{
    Reflect<FunctionOpenComp, Component>("FunctionOpenComp")
        .Field("FuncId", &FunctionOpenComp::FuncId)
        .Field("FuncNode", &FunctionOpenComp::m_FuncNode)
        .Field("LockPrefab", &FunctionOpenComp::m_LockPrefab);
}

void FunctionOpenComp::Awake()
{
    // With no node assigned, the component controls the node it sits on. This must be settled
    // before UpdateFuncState, which does nothing without a node.
    if (!m_FuncNode) {
        m_FuncNode = GetNode();
    }
    FunctionOpenMgr::I().RegisterFunction(*this);
    UpdateFuncState();
}

void FunctionOpenComp::OnEnable()
{
    UpdateFuncState();
}

void FunctionOpenComp::OnDestroy()
{
    FunctionOpenMgr::I().UnRegisterFunction(*this);
    RemoveLock();
}

void FunctionOpenComp::UpdateFuncState()
{
    if (!m_FuncNode) {
        return;
    }
    const FunctionOpenMgr& manager = FunctionOpenMgr::I();
    // Closed is asked first, so a type that a full notice lists as both closed and open is hidden.
    if (manager.CheckFunctionClosed(FuncId)) {
        SetClosed();
    } else if (manager.CheckFunctionOpen(FuncId)) {
        SetOpen();
    } else {
        SetLocked();
    }
}

void FunctionOpenComp::SetClosed()
{
    RemoveLock();
    m_FuncNode->SetActive(false);
}

void FunctionOpenComp::SetOpen()
{
    RemoveLock();
    SetGrey(m_FuncNode, false);
    m_FuncNode->SetActive(true);
}

void FunctionOpenComp::SetLocked()
{
    const Ptr<XCfg::FunctionOpen> row = FunctionOpenMgr::I().Row(FuncId);
    if (!row) {
        // Functions that nobody manages stay in reach.
        m_FuncNode->SetActive(true);
        return;
    }
    if (row->ControlMode == 0) {
        m_FuncNode->SetActive(false);
        return;
    }
    // An existing lock means the grey look is already in place; going on would stack a second lock
    // on the next refresh.
    if (m_LockObj) {
        return;
    }
    m_FuncNode->SetActive(true);
    // Greying comes before the lock is instantiated under the same node, so the lock's own images
    // are not greyed with it.
    SetGrey(m_FuncNode, true);
    if (!m_LockPrefab) {
        return;
    }
    m_LockObj = Instantiate(m_LockPrefab, m_FuncNode);
    if (!m_LockObj) {
        return;
    }
    m_LockObj->SetLocalPosition({});
    m_LockObj->SetLocalScale(Vector3(1, 1, 1));
    m_LockObj->SetActive(true);
    UIHelper::AddListener(m_LockObj, EventTriggerType::Click, {this, &FunctionOpenComp::OnLockClick});
}

void FunctionOpenComp::OnLockClick()
{
    if (const Ptr<XCfg::FunctionOpen> row = FunctionOpenMgr::I().Row(FuncId)) {
        FloatTips::I().FloatMsg(I18nUtils::ToLocalization(row->Unlocktips, row), FloatTips::TipsType::Normal,
                                kLockTipDisplayKey);
    }
}

void FunctionOpenComp::RemoveLock()
{
    if (!m_LockObj) {
        return;
    }
    // The listener goes while the node still exists. Clearing m_LockObj afterwards lets a later
    // SetLocked build a new lock.
    UIHelper::RemoveListener(m_LockObj);
    engine::Destroy(m_LockObj);
    m_LockObj = nullptr;
}

} // namespace Q7::ScriptGame::FunctionOpen
