#pragma once

#include "engine/streams/CompositeDisposable.h"
#include "game/Fwd.h"
#include "ui/window/UIWndCtr.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame {

class IUIPopRationAllotView;
class UIAllotBorderItemContainer;
class UIPopWorkerSelectContainer;

/// The workers of one building and work type: the slots of its level, the picker of free workers and the fill
/// button. A tap outside the pop-up's controls closes the picker, the next one the pop-up. Main thread only.
class UIPopRationAllotLogic final : public UIWndCtr
{
public:
    UIPopRationAllotLogic(IUIPopRationAllotView* view, Ptr<UIPopWorkerSelectContainer> pop, std::int64_t targetId,
                          std::int32_t workType);

    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;
    void OnRegisterEvents() override;
    void OnUnRegisterEvents() override;

    void FreshAll();
    /// Closes the picker; false when it was closed.
    bool TryClosePopContainer();

    std::int32_t WorkerNum() const { return m_WorkerNum; }

private:
    void FreshData();
    void FreshTxt();
    void FreshList();
    void OnListRender(std::int32_t index, UIAllotBorderItemContainer* slot);
    void OnListClickItem(std::int32_t index);
    void OnListClickItemDel(std::int32_t index);
    void OnClickAllotWorker(std::int64_t workerId);
    void OnAllotBtnClick();
    void OnOutsideClick();
    /// The building's whole list with `added` behind it: a request always names every worker that stays, as the
    /// allotment request sets the building's list; a pick or a fill sent alone would take every other worker off.
    std::vector<std::int64_t> WholeListWith(const std::vector<std::int64_t>& added) const;

    IUIPopRationAllotView* m_View;
    Ptr<UIPopWorkerSelectContainer> m_PopContainer;
    engine::CompositeDisposable m_Disposables;
    std::int64_t m_buildId = 0;
    std::vector<std::int64_t> m_AllotList;
    std::int32_t m_SelectIndex = -1;
    bool m_IsClickMyArea = false;
    std::int32_t m_WorkerNum = 0;
    std::int32_t m_WorkType = 0;
};

} // namespace Q7::ScriptGame
