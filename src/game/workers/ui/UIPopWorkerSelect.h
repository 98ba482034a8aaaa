#pragma once

#include "engine/streams/Subject.h"
#include "game/Fwd.h"
#include "script/widgets/WorkerBorders.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Q7::ScriptGame {

class UIPopWorkerSelectLogic;

// What the selection logic sees of its window and of the window's frames.
namespace UIWorker::PopWorkerSelect {

class ISlotItem
{
public:
    virtual ~ISlotItem() = default;

    virtual void SetSlotActive(bool active) = 0;
    virtual void SetBorderByWorkerId(std::int64_t workerId) = 0;
    virtual void SetBorderEmpty() = 0;
    virtual void SetBorderLock() = 0;
    /// True: the "change" corner, which lets touches through to the slot; false: the "delete" corner, which takes them.
    virtual void SetCornerIsChange(bool isChange) = 0;
    virtual void SetCornerEmpty() = 0;
    virtual void SetSelectActive(bool active) = 0;
    virtual void SetBuffTxt(const std::string& txt1, const std::string& txt2) = 0;
};

class IListItem
{
public:
    virtual ~IListItem() = default;

    virtual void SetBorderByWorkerId(std::int64_t workerId) = 0;
    virtual void SetCornerActive(bool active) = 0;
    virtual void SetBuffTxt(const std::string& txt1, const std::string& txt2) = 0;
};

class IView
{
public:
    virtual ~IView() = default;

    virtual void FreshSlotList() = 0;
    virtual void FreshSlotItemByIndex(int index) = 0;
    virtual const engine::Observable<int, ISlotItem*>& OnSlotRender() const = 0;
    /// (slot, whether the touch hit its corner).
    virtual const engine::Observable<int, bool>& OnSlotItemClick() const = 0;
    virtual void SetListCount(int num) = 0;
    virtual void FreshListItemByIndex(int index) = 0;
    virtual const engine::Observable<int, IListItem*>& OnListRender() const = 0;
    virtual const engine::Observable<int>& OnListItemClick() const = 0;
    virtual const engine::Observable<>& OnSurBtnClick() const = 0;
};

} // namespace UIWorker::PopWorkerSelect

/// The window's open data.
struct UIPopWorkerSelectPara : UIData
{
    using SureAction = Action<const std::vector<std::int64_t>&, std::int32_t, bool>;
    using AllotAction = Action<std::int32_t, std::int64_t, const std::vector<std::int64_t>&, Action<>>;
    using DelAction = Action<std::int32_t, const std::vector<std::int64_t>&>;

    /// The building whose slots are edited.
    std::int64_t UnitId = 0;
    /// Below 1: the workers of the building's current level.
    std::int32_t MaxAllotCount = 0;
    /// Team mode: the one-key result (new list, team, whether anything was added).
    SureAction OnSureBtnClick;
    /// Team mode: (team, picked worker, new list, release) in place of the request.
    AllotAction SingleAllotClick;
    /// Team mode: (team, new list) in place of the request.
    DelAction SingleDelClick;
    /// 0 for a building; above 0 the number of an exploration team.
    std::int32_t TeamIndex = 0;
};

struct UIPopWorkerSelectView : UIView
{
    UIPopWorkerSelectView() : UIView("Worker/Prefab/UIPopWorkerSelect") {}

    UIBind<QELText> QELTextTitle{this, "titleBg/Title"};
    UIBind<UIWorkerBorderCircleBuff> UIWorkerBorderCircleContainer1{this, "Slots/UIWorkerBorderCircleContainer1"};
    UIBind<UIWorkerBorderCircleBuff> UIWorkerBorderCircleContainer2{this, "Slots/UIWorkerBorderCircleContainer2"};
    UIBind<UIWorkerBorderCircleBuff> UIWorkerBorderCircleContainer3{this, "Slots/UIWorkerBorderCircleContainer3"};
    UIBind<UIWorkerBorderCircleBuff> UIWorkerBorderCircleContainer4{this, "Slots/UIWorkerBorderCircleContainer4"};
    UIBind<UIWorkerBorderCircleBuff> UIWorkerBorderCircleContainer5{this, "Slots/UIWorkerBorderCircleContainer5"};
    UIBind<QELLoopListView> List{this, "List"};
    UIBind<Node> GoEmptyDes{this, "EmptyDes", false};
    UIClick OnSurBtnClick{this, "SurBtn"};
    UIClick OnCloseBtnClick{this, "titleBg/CloseBtn"};
};

/// The worker selection window: five slots of a building or an exploration team and a grid of the free workers, the
/// best match first. The player picks a slot, then a worker. Main thread only.
class UIPopWorkerSelect final : public UIWndOf<UIPopWorkerSelectView, UIPopWorkerSelectPara>,
                                public UIWorker::PopWorkerSelect::IView
{
public:
    using ISlotItem = UIWorker::PopWorkerSelect::ISlotItem;
    using IListItem = UIWorker::PopWorkerSelect::IListItem;
    using Para = UIPopWorkerSelectPara;
    static constexpr int m_ItemLineCount = 5;
    static constexpr int SlotCount = 5;

    UIPopWorkerSelect();

    const Ptr<UIPopWorkerSelectLogic>& Logic() const { return m_Logic; }
    /// Team mode writes the team's name; building mode keeps the template's title.
    void SetTitle(const std::optional<std::string>& title);

    void FreshSlotList() override;
    void FreshSlotItemByIndex(int index) override;
    const engine::Observable<int, ISlotItem*>& OnSlotRender() const override { return m_OnSlotRender; }
    const engine::Observable<int, bool>& OnSlotItemClick() const override { return m_OnSlotClick; }
    void SetListCount(int num) override;
    void FreshListItemByIndex(int index) override;
    const engine::Observable<int, IListItem*>& OnListRender() const override { return m_OnListRender; }
    const engine::Observable<int>& OnListItemClick() const override { return m_OnListClick; }
    const engine::Observable<>& OnSurBtnClick() const override { return m_OnSurBtnClick; }

    /// The cell of the first free worker of that kind, for the guide's finger.
    Ref<RectTransform> TryGetFocusListItemById(const std::string& listPath, int targetCfgId) override;

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    struct SlotItemStruct;
    struct ListItemStruct;

    Ref<QELLoopListViewItem> ProvideLine(QELLoopListView& list, int line);
    void ApplyPara();

    std::array<Ptr<SlotItemStruct>, SlotCount> m_Slots;
    std::map<const Node*, std::vector<Ptr<ListItemStruct>>> m_Lines;
    int m_ListItemCount = 0;
    int m_FreshListItemIndex = -1;
    std::string m_TemplateTitle;
    bool m_IsLogicShown = false;
    Ptr<UIPopWorkerSelectLogic> m_Logic;
    engine::Subject<int, ISlotItem*> m_OnSlotRender;
    engine::Subject<int, bool> m_OnSlotClick;
    engine::Subject<int, IListItem*> m_OnListRender;
    engine::Subject<int> m_OnListClick;
    engine::Subject<> m_OnSurBtnClick;
};

} // namespace Q7::ScriptGame
