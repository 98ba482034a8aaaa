/*
 * Fills a small pick list with one panel per worker and reports the chosen worker through a
 * callback. SetData stores the list and enables the container; Draw runs from there if it is
 * already active, otherwise from OnShown. Panels are kept by index and reused across draws, so a
 * click carries an index that is looked up in the current list.
 */
#include "game/workers/ui/UIPopWorkerSelectContainer.h"

#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "game/workers/ui/UIAllotBorderItemContainer.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/pointer/ScrollRectFilter.h"

namespace Q7::ScriptGame {

void UIPopWorkerSelectContainer::SetData(std::vector<std::int64_t> workerIds, Action<std::int64_t> onClickWorker)
{
    m_WorkerIds = std::move(workerIds);
    m_OnClick = std::move(onClickWorker);
    // An active container is redrawn here; for an inactive one the drawing is left to OnShown.
    if (IsActive()) {
        Draw();
    }
    SetEnable(true);
}

void UIPopWorkerSelectContainer::OnShown(const Ptr<UIData>& data)
{
    UIContainerOf::OnShown(data);
    Draw();
}

void UIPopWorkerSelectContainer::Draw()
{
    if (!V) {
        return;
    }
    V->GoText->SetActive(m_WorkerIds.empty());
    // Panels left over from a longer list are switched off but kept: going from 5 workers to 3
    // disables panels 3 and 4.
    for (auto& [index, item] : m_ItemContainers) {
        if (index >= static_cast<int>(m_WorkerIds.size())) {
            item->SetEnable(false);
        }
    }
    for (int i = 0; i < static_cast<int>(m_WorkerIds.size()); ++i) {
        Ptr<UIAllotBorderItemContainer>& item = m_ItemContainers[i];
        if (!item) {
            item = UIContainer::CreatContainer<UIAllotBorderItemContainer>(V->GoContent, V->ScrollRectFilterScrollView);
            const Ref<Node> root = item->Root();
            root->SetLocalPosition(Vector3::Zero);
            root->SetLocalScale(Vector3::One);
            // The handler holds the index, not the worker, so a panel refreshed with another
            // worker needs no new handler.
            item->V->OnWorkerBorderClick = {this, [this, i] { OnItemClick(i); }};
            item->SetEnable(false);
        }
        item->Root()->SetSiblingIndex(i);
        item->Fresh(m_WorkerIds[static_cast<std::size_t>(i)]);
        item->SetEnable(true);
    }
}

Ptr<UIAllotBorderItemContainer> UIPopWorkerSelectContainer::Item(int index) const
{
    const auto found = m_ItemContainers.find(index);
    return found == m_ItemContainers.end() ? nullptr : found->second;
}

void UIPopWorkerSelectContainer::OnItemClick(int index)
{
    if (index >= 0 && index < static_cast<int>(m_WorkerIds.size())) {
        // Called through a copy, because the callback may call SetData, which replaces m_OnClick
        // while it is still running.
        const Action<std::int64_t> pick = m_OnClick;
        pick(m_WorkerIds[static_cast<std::size_t>(index)]);
    }
    // Closes even when the index was out of range and nothing was picked.
    SetEnable(false);
}

void UIPopWorkerSelectContainer::OnHidden()
{
    for (auto& [index, item] : m_ItemContainers) {
        item->SetEnable(false);
    }
}

void UIPopWorkerSelectContainer::OnDestroyed()
{
    // Each panel is disabled and torn down while its root still exists; the node is destroyed
    // after that, and the map lets go of the panels last.
    for (auto& [index, item] : m_ItemContainers) {
        item->SetEnable(false);
        item->OnContainerDestroy();
        if (item->Root()) {
            engine::Destroy(item->Root());
        }
    }
    m_ItemContainers.clear();
}

} // namespace Q7::ScriptGame
