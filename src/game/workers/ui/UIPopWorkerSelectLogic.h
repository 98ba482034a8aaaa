/*
 * Declares the controller between the selection window and the worker and allotment managers. The
 * window creates it and calls it in a fixed order: the plain OnShown subscribes, the OnShown with
 * parameters loads the data and draws, and OnHidden unsubscribes. The private handlers answer the
 * window's streams and work on the occupants, free workers and selected slot held here.
 */
#pragma once

#include "engine/streams/CompositeDisposable.h"
#include "game/Fwd.h"
#include "game/workers/ui/UIPopWorkerSelect.h"
#include "ui/window/UIWndCtr.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame {

// A forward declaration is enough, as the event is only taken by reference here.
struct TEventOnAllotDataChange;

/// Decides what the worker selection window shows and sends: the occupants in slot order, the free workers in grid
/// order, and the selected slot. Main thread only.
class UIPopWorkerSelectLogic final : public UIWndCtr
{
public:
    using IView = UIWorker::PopWorkerSelect::IView;
    using ISlotItem = UIWorker::PopWorkerSelect::ISlotItem;
    using IListItem = UIWorker::PopWorkerSelect::IListItem;

    explicit UIPopWorkerSelectLogic(UIPopWorkerSelect* view);

    using UIWndCtr::OnShown;
    /// Subscribes to the view's streams and to the allotment.
    void OnShown() override;
    /// Takes the open data, then draws.
    void OnShown(std::int64_t unitId, int maxAllotCount, UIPopWorkerSelectPara::SureAction oneKeyAllot,
                 UIPopWorkerSelectPara::AllotAction singleAllot, UIPopWorkerSelectPara::DelAction singleDel,
                 int teamIndex);
    void OnHidden() override;
    void OnDestroyed() override;
    void OnRegisterEvents() override;
    void OnUnRegisterEvents() override;

    // Also chooses the selected slot anew, so a selection made by the player doesn't outlast it.
    void FreshSlot();
    // Reads the free workers in the order that best suits the building; list indices from the view
    // refer to this order.
    void FreshList();

    const std::vector<std::int64_t>& AllotSlotList() const { return m_AllotSlotList; }
    const std::vector<std::int64_t>& FreeList() const { return m_FreeList; }
    // -1 when no slot can take a worker; it may also point at an empty slot beyond the last
    // occupant.
    int SlotSelectIndex() const { return m_SlotSelectIndex; }
    int MaxAllotCount() const { return m_MaxAllotCount; }

private:
    bool IsTeamMode() const { return m_TeamIndex > 0; }
    int FreshSelectIndex() const;
    bool IsWorkingByWorker(std::int64_t workerId) const;
    void OnSelectIndexChange(int oldIndex, int newIndex);
    void OnSlotRender(int index, ISlotItem* slot);
    void OnListRender(int index, IListItem* item);
    void OnSlotItemClick(int index, bool isCorner);
    void OnSlotItemClickDel(int index);
    void OnListItemClick(int index);
    void OnSurBtnClick();
    void OnAllotDataChange(const TEventOnAllotDataChange& event);

    // Not owned: the window holds this logic and passes itself in.
    UIPopWorkerSelect* m_View;
    std::int64_t m_BuildId = 0;
    // Number of usable slots; slots from this index on are drawn as locked.
    int m_MaxAllotCount = 0;
    int m_TeamIndex = 0;
    // Packed from slot 0 without gaps, so its size is the first empty slot.
    std::vector<std::int64_t> m_AllotSlotList;
    std::vector<std::int64_t> m_FreeList;
    int m_SlotSelectIndex = -1;
    UIPopWorkerSelectPara::SureAction m_Action;
    UIPopWorkerSelectPara::AllotAction m_SingleAllot;
    UIPopWorkerSelectPara::DelAction m_SingleDel;
    engine::CompositeDisposable m_Disposables;
};

} // namespace Q7::ScriptGame
