/*
 * Runs the window that allots workers to a fixed row of slots. OnSetInitData takes over the target
 * and work type, OnLoad builds the worker selection and the slots and hands them to a new
 * UIPopRationAllotLogic, and the clicks then reach that logic as streams carrying the slot index.
 * SetListCount lets the logic fill the slots before they are shown.
 */
#include "game/management/ration/UIPopRationAllot.h"

#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "game/management/ration/UIPopRationAllotLogic.h"
#include "game/workers/ui/UIAllotBorderItemContainer.h"
#include "game/workers/ui/UIPopWorkerSelectContainer.h"

namespace Q7::ScriptGame {

UIPopRationAllot::UIPopRationAllot()
{
    m_WndType = WndType::PopUp;
    m_CacheType = UICacheType::NoCache;
}

void UIPopRationAllot::OnSetInitData()
{
    // Without data the members keep their values. They are passed on once, when OnLoad makes the
    // logic, so they must be set by then.
    if (const Ptr<UIPopRationAllotData> data = GetData()) {
        m_TargetId = data->TargetId;
        m_WorkType = data->WorkType;
    }
}

void UIPopRationAllot::OnLoad()
{
    V->OnC_BtnLargeGreenClick = {this, [this] { m_OnAllotBtnClick.OnNext(); }};
    V->OnCloseBtnClick = {this, &UIPopRationAllot::OnCloseClickSelf};
    m_PopContainer = UIContainer::CreatContainer<UIPopWorkerSelectContainer>(V->GoPopContainer);
    m_PopContainer->SetEnable(false);
    for (int i = 0; i < SlotCount; ++i) {
        const Ptr<UIAllotBorderItemContainer> item = UIContainer::CreatContainer<UIAllotBorderItemContainer>(V->GoList);
        // One action serves the three click areas of a slot, so whichever of them is hit reports
        // the same index; cancelling has its own stream.
        const Action<> pick{this, [this, i] { m_OnListItemClick.OnNext(i); }};
        item->V->OnWorkerBorderClick = pick;
        item->V->Onstate2Click = pick;
        item->V->Onstate3Click = pick;
        item->V->OnCancelBtnClick = {this, [this, i] { m_OnListItemCancelClick.OnNext(i); }};
        // Slots stay hidden until SetListCount has had them filled.
        item->SetEnable(false);
        m_ItemList.push_back(item);
    }
    // Made last, so that the selection container and the slots exist before the logic can use
    // them.
    m_Logic = New<UIPopRationAllotLogic>(this, m_PopContainer, m_TargetId, m_WorkType);
}

void UIPopRationAllot::OnShown()
{
    m_Logic->OnShown();
}

void UIPopRationAllot::OnHidden()
{
    m_Logic->OnHidden();
    // The slots are hidden but kept in m_ItemList, so another SetListCount can fill and show them
    // again.
    for (const Ptr<UIAllotBorderItemContainer>& item : m_ItemList) {
        item->SetEnable(false);
    }
}

void UIPopRationAllot::OnDestroyed()
{
    // The logic and the selection container are made in OnLoad, so both are tested in case the
    // window goes before that.
    if (m_Logic) {
        m_Logic->OnDestroyed();
    }
    if (m_PopContainer) {
        m_PopContainer->OnContainerDestroy();
        if (m_PopContainer->Root()) {
            engine::Destroy(m_PopContainer->Root());
        }
        m_PopContainer = nullptr;
    }
    m_OnListRender.Dispose();
    m_OnListItemClick.Dispose();
    m_OnListItemCancelClick.Dispose();
    m_OnAllotBtnClick.Dispose();
    if (V) {
        // The handler captures this window, so it is taken off the button before the window goes.
        V->OnC_BtnLargeGreenClick = {};
    }
    for (const Ptr<UIAllotBorderItemContainer>& item : m_ItemList) {
        // The container is told first, while its node still exists; the node is then destroyed if
        // it is still there.
        item->OnContainerDestroy();
        if (item->Root()) {
            engine::Destroy(item->Root());
        }
    }
    m_ItemList.clear();
}

void UIPopRationAllot::SetListCount()
{
    for (std::size_t i = 0; i < m_ItemList.size(); ++i) {
        // Filled before it is enabled, so that no slot appears with old content. The count is the
        // fixed number of slots made in OnLoad.
        m_OnListRender.OnNext(static_cast<std::int32_t>(i), m_ItemList[i].Get());
        m_ItemList[i]->SetEnable(true);
    }
}

void UIPopRationAllot::SetWorkerNumTxt(const std::string& text)
{
    // The text is dropped when there is no view to show it.
    if (V) {
        V->QELTextText->SetText(text);
    }
}

} // namespace Q7::ScriptGame
