/*
 * Declares the allotment panel and the one-key preview window, each as a view and a logic object
 * that sees the view only through an interface. The view owns its logic, and the logic keeps a
 * plain pointer back, so it must not be used after the view is gone. Data goes to the view through
 * setters, while render requests and clicks come back as observables. An index in those signals is
 * a position in the logic's own list, so that list and the shown items have to match.
 */
#pragma once

#include "engine/streams/CompositeDisposable.h"
#include "engine/streams/Subject.h"
#include "game/Fwd.h"
#include "script/widgets/WorkerBorders.h"
#include "ui/pointer/ScrollRectFilter.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"
#include "ui/window/UIWnd.h"
#include "ui/window/UIWndCtr.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace engine {
class Sprite;
} // namespace engine

namespace Q7::ScriptGame {

struct UIPopWorkerSelectPara;

// What the logic may set on one building's card. Nothing can be read back from the card; the logic
// takes its data from the managers at each render.
class IUIWorkerAllotContainerItemView
{
public:
    virtual ~IUIWorkerAllotContainerItemView() = default;

    virtual void SetBuildIcon(const std::string& icon) = 0;
    virtual void SetBuildName(const std::string& name) = 0;
    // For this and the next two setters, the index is a frame from 0 to 4. A render calls exactly
    // one of the three for each frame, so a reused card keeps no old frame state.
    virtual void SetBorderWorkerIdByIndex(int index, std::int64_t workerId) = 0;
    virtual void SetBorderEmptyByIndex(int index) = 0;
    virtual void SetBorderLockedByIndex(int index) = 0;
    virtual void SetDesTxt(const std::string& txt1, const std::string& txtNum1, const std::string& txt2,
                           const std::string& txtNum2) = 0;
};

class IUIWorkerAllotContainerView
{
public:
    virtual ~IUIWorkerAllotContainerView() = default;

    virtual void SetWorkNum(int num) = 0;
    virtual void SetSickNum(int num) = 0;
    virtual void SetRestNum(int num) = 0;
    // Fires OnItemRender for every shown card before it returns, so the caller's list must be
    // ready and the render handler subscribed.
    virtual void SetListCount(int count) = 0;
    virtual const engine::Observable<int, IUIWorkerAllotContainerItemView*>& OnItemRender() const = 0;
    virtual const engine::Observable<>& OnSurBtnClick() const = 0;
    virtual const engine::Observable<>& OnWorkerBtnClick() const = 0;
    // Carries the card's position among the shown ones at the moment of the click.
    virtual const engine::Observable<int>& OnItemClick() const = 0;
};

struct UIAllotBigItemContainerView : UIView
{
    UIAllotBigItemContainerView() : UIView("Worker/Container/UIAllotBigItemContainer") {}

    UIBind<QELImage> QELImageIcon{this, "Icon"};
    UIBind<QELText> QELTextName{this, "Name"};
    // The order of these five is that of the slots: OnLoad puts them into m_BorderArr as frames 0
    // to 4.
    UIBind<UIWorkerBorder> UIWorkerBorderCWorkerBorder1{this, "Borders/CWorkerBorder1"};
    UIBind<UIWorkerBorder> UIWorkerBorderCWorkerBorder2{this, "Borders/CWorkerBorder2"};
    UIBind<UIWorkerBorder> UIWorkerBorderCWorkerBorder3{this, "Borders/CWorkerBorder3"};
    UIBind<UIWorkerBorder> UIWorkerBorderCWorkerBorder4{this, "Borders/CWorkerBorder4"};
    UIBind<UIWorkerBorder> UIWorkerBorderCWorkerBorder5{this, "Borders/CWorkerBorder5"};
    UIBind<Node> GoDesBg{this, "DesBg"};
    UIBind<Node> GoLine{this, "DesBg/Line"};
    UIBind<QELText> QELTextDes1{this, "DesBg/Line1/Label"};
    UIBind<QELText> QELTextNum1{this, "DesBg/Line1/Value"};
    UIBind<QELText> QELTextDes2{this, "DesBg/Line2/Label"};
    UIBind<QELText> QELTextNum2{this, "DesBg/Line2/Value"};
    UIClick OnBtnClick{this, "Btn"};
    UIClick OnBgClick{this, "Bg"};
};

/// One building of the allotment panel: its icon, name, five frames and up to two building buffs.
class UIAllotBigItemContainer final : public UIContainerOf<UIAllotBigItemContainerView>,
                                      public IUIWorkerAllotContainerItemView
{
public:
    void SetBuildIcon(const std::string& icon) override;
    void SetBuildName(const std::string& name) override;
    void SetBorderWorkerIdByIndex(int index, std::int64_t workerId) override;
    void SetBorderEmptyByIndex(int index) override;
    void SetBorderLockedByIndex(int index) override;
    void SetDesTxt(const std::string& txt1, const std::string& txtNum1, const std::string& txt2,
                   const std::string& txtNum2) override;

protected:
    void OnLoad(const Ptr<UIData>& data) override;

private:
    // Filled in OnLoad. Its length matches the loop over five frames in
    // UIWorkerAllotContainerLogic::OnItemRender, so the two must change together.
    std::array<Ref<UIWorkerBorder>, 5> m_BorderArr;
};

struct UIWorkerAllotContainerView : UIView
{
    UIWorkerAllotContainerView() : UIView("Worker/Container/UIWorkerAllotContainer") {}

    UIBind<QELText> QELTextWorkNum{this, "Counts/Work/Num"};
    UIBind<QELText> QELTextSickNum{this, "Counts/Sick/Num"};
    UIBind<QELText> QELTextRestNum{this, "Counts/Rest/Num"};
    UIBind<Node> GoContent{this, "List/Viewport/Content"};
    UIBind<ScrollRectFilter> ScrollRectFilterScrollView{this, "List"};
    UIClick OnSurBtnClick{this, "BtnBg/SurBtn"};
    UIClick OnWorkerBtnClick{this, "BtnBg/WorkerBtn"};
};

class UIWorkerAllotContainerLogic;

/// The allotment tab of the worker system window: how many work, are sick and rest, and every building that takes
/// workers. Main thread only.
class UIWorkerAllotContainer final : public UIContainerOf<UIWorkerAllotContainerView>,
                                     public IUIWorkerAllotContainerView
{
public:
    UIWorkerAllotContainer();

    const Ptr<UIWorkerAllotContainerLogic>& Logic() const { return m_Logic; }
    // The cards shown now, in layout order; pooled ones are not among them.
    const std::vector<Ptr<UIAllotBigItemContainer>>& Items() const { return m_ItemList; }

    void SetWorkNum(int num) override;
    void SetSickNum(int num) override;
    void SetRestNum(int num) override;
    void SetListCount(int count) override;
    const engine::Observable<int, IUIWorkerAllotContainerItemView*>& OnItemRender() const override
    {
        return m_OnItemRender;
    }
    const engine::Observable<>& OnSurBtnClick() const override { return m_OnSurBtnClick; }
    const engine::Observable<>& OnWorkerBtnClick() const override { return m_OnWorkerBtnClick; }
    const engine::Observable<int>& OnItemClick() const override { return m_OnItemClick; }

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnShown(const Ptr<UIData>& data) override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    // Gives the card pooled last, or a new one when the pool is empty. The caller still has to set
    // its clicks, place and enable it, and add it to m_ItemList.
    Ptr<UIAllotBigItemContainer> Take();

    // Made in the constructor, with the panel as its view. The pointer back owns nothing, so the
    // two do not keep each other alive.
    Ptr<UIWorkerAllotContainerLogic> m_Logic;
    std::vector<Ptr<UIAllotBigItemContainer>> m_ItemList;
    // Disabled cards waiting for reuse. Between calls of SetListCount a card is in either this
    // list or m_ItemList, so OnDestroyed has to destroy both.
    std::vector<Ptr<UIAllotBigItemContainer>> m_ItemPool;
    engine::Subject<int, IUIWorkerAllotContainerItemView*> m_OnItemRender;
    engine::Subject<> m_OnSurBtnClick;
    engine::Subject<> m_OnWorkerBtnClick;
    engine::Subject<int> m_OnItemClick;
};

struct TEventOnAllotDataChange;
struct TEventOnAllotGlobalPreviewChange;

/// The allotment panel's data: the buildings shown, the counts and the one-key preview check.
class UIWorkerAllotContainerLogic final : public UIWndCtr
{
public:
    // Reads the building types from the config but subscribes to nothing yet; that waits for
    // OnShown. `view` must outlive this object.
    explicit UIWorkerAllotContainerLogic(IUIWorkerAllotContainerView* view);

    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;
    void OnRegisterEvents() override;
    void OnUnRegisterEvents() override;

    void FreshStateNumTxt();
    void FreshItemList();
    /// Opens the preview when the proposal puts someone else into a filled slot; else applies it at once.
    void OnPreviewChange();

    const std::vector<std::int64_t>& BuildIdList() const { return m_BuildIdList; }

private:
    void OnItemRender(int index, IUIWorkerAllotContainerItemView* item);
    void OnItemClick(int index);

    IUIWorkerAllotContainerView* m_View;
    // Building ids in the order of the cards, so an index from the view leads to its building.
    // FreshItemList refills it before it sets the count.
    std::vector<std::int64_t> m_BuildIdList;
    // Types with a row in BuildingWorkerDistribution; buildings of other types get no card.
    std::set<std::int32_t> m_BuildTypeIdList;
    // Reused for every click on a card, with the unit id replaced each time.
    Ptr<UIPopWorkerSelectPara> m_ParaCache;
    engine::CompositeDisposable m_Disposables;
};

// ---- The one-key preview

namespace UIWorker::PopAllotPreView {

// One row: on the left a worker who would leave, on the right the one who would come instead. In
// each setter isLeft picks the side.
class ICompareItem
{
public:
    virtual ~ICompareItem() = default;

    virtual void SetBorderByWorkerId(std::int64_t workerId, bool isLeft) = 0;
    virtual void SetBuffTxt(const std::string& txt1, const std::string& txt2, bool isLeft) = 0;
    // One arrow for each of the two compared buffs. The logic sets them on the right side only.
    virtual void SetArrow(bool arrow1, bool arrow2, bool isLeft) = 0;
};

// A building's title over its rows. SetListCount fires OnListRender with a row index and the row,
// so the listener itself has to know which building is being drawn.
class ITitleCompareItem
{
public:
    virtual ~ITitleCompareItem() = default;

    virtual void SetTitleTxt(const std::string& text) = 0;
    virtual void SetListCount(int num) = 0;
    virtual const engine::Observable<int, ICompareItem*>& OnListRender() const = 0;
};

class IView
{
public:
    virtual ~IView() = default;

    virtual void SetListCount(int num) = 0;
    virtual const engine::Observable<int, ITitleCompareItem*>& OnListRender() const = 0;
    // Fires once for each block, when it is created and before it is first drawn. The logic uses
    // it to subscribe to that block's rows.
    virtual const engine::Observable<ITitleCompareItem*>& OnListItemInit() const = 0;
    virtual const engine::Observable<>& OnSurBtnClick() const = 0;
};

} // namespace UIWorker::PopAllotPreView

struct CompareItemView : UIView
{
    CompareItemView() : UIView("Worker/Container/CompareItem") {}

    UIBind<UIWorkerCompareBorderItem> Left{this, "Left"};
    UIBind<UIWorkerCompareBorderItem> Right{this, "Right"};
};

class CompareItem final : public UIContainerOf<CompareItemView>, public UIWorker::PopAllotPreView::ICompareItem
{
public:
    void SetBorderByWorkerId(std::int64_t workerId, bool isLeft) override;
    void SetBuffTxt(const std::string& txt1, const std::string& txt2, bool isLeft) override;
    void SetArrow(bool arrow1, bool arrow2, bool isLeft) override;

private:
    Ref<UIWorkerCompareBorderItem> Side(bool isLeft) const { return isLeft ? V->Left : V->Right; }
};

struct TitleCompareItemView : UIView
{
    TitleCompareItemView() : UIView("Worker/Container/TitleCompareItem") {}

    UIBind<QELText> QELTextTitle{this, "Title"};
    UIBind<Node> GoList{this, "List"};
};

class TitleCompareItem final : public UIContainerOf<TitleCompareItemView>,
                               public UIWorker::PopAllotPreView::ITitleCompareItem
{
public:
    void SetTitleTxt(const std::string& text) override;
    void SetListCount(int num) override;
    const engine::Observable<int, UIWorker::PopAllotPreView::ICompareItem*>& OnListRender() const override
    {
        return m_OnListRender;
    }
    const std::vector<Ptr<CompareItem>>& Rows() const { return m_ItemList; }

protected:
    void OnDestroyed() override;

private:
    std::vector<Ptr<CompareItem>> m_ItemList;
    // Each block keeps its own spare rows, which are destroyed with the block.
    std::vector<Ptr<CompareItem>> m_ListItemPool;
    engine::Subject<int, UIWorker::PopAllotPreView::ICompareItem*> m_OnListRender;
};

struct UIPopAllotPreViewView : UIView
{
    UIPopAllotPreViewView() : UIView("Worker/Prefab/UIPopAllotPreView") {}

    UIBind<Node> GoContent{this, "List/Viewport/Content"};
    UIClick OnSurBtnClick{this, "windowRoot/Body/contentBg/SurBtn"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
};

class UIPopAllotPreViewLogic;

/// Who would leave which building for whom, in the one-key proposal. Confirming applies it.
class UIPopAllotPreView final : public UIWndOf<UIPopAllotPreViewView>, public UIWorker::PopAllotPreView::IView
{
public:
    UIPopAllotPreView();

    const Ptr<UIPopAllotPreViewLogic>& Logic() const { return m_Logic; }
    const std::vector<Ptr<TitleCompareItem>>& Items() const { return m_ItemList; }

    void SetListCount(int num) override;
    const engine::Observable<int, UIWorker::PopAllotPreView::ITitleCompareItem*>& OnListRender() const override
    {
        return m_OnListRender;
    }
    const engine::Observable<UIWorker::PopAllotPreView::ITitleCompareItem*>& OnListItemInit() const override
    {
        return m_OnListItemInit;
    }
    const engine::Observable<>& OnSurBtnClick() const override { return m_OnSurBtnClick; }

protected:
    void OnLoad() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    Ptr<UIPopAllotPreViewLogic> m_Logic;
    std::vector<Ptr<TitleCompareItem>> m_ItemList;
    // Pooled blocks keep their row subscription, so they can be shown again without another
    // OnListItemInit.
    std::vector<Ptr<TitleCompareItem>> m_ListItemPool;
    engine::Subject<int, UIWorker::PopAllotPreView::ITitleCompareItem*> m_OnListRender;
    engine::Subject<UIWorker::PopAllotPreView::ITitleCompareItem*> m_OnListItemInit;
    engine::Subject<> m_OnSurBtnClick;
};

// Works out who would replace whom and fills the blocks. It subscribes to new blocks in its
// constructor, and to rendering and the confirm click on each show.
class UIPopAllotPreViewLogic final : public UIWndCtr
{
public:
    explicit UIPopAllotPreViewLogic(UIWorker::PopAllotPreView::IView* view);

    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;
    void FreshList();

    // The buildings with at least one pair to show, in the order of the blocks.
    const std::vector<std::int64_t>& AllAllotBuildList() const { return m_AllAllotBuildList; }

private:
    void OnListRender(int index, UIWorker::PopAllotPreView::ITitleCompareItem* title);
    void OnListItemInit(UIWorker::PopAllotPreView::ITitleCompareItem* title);
    void OnTitleCompareItemListRender(int index, UIWorker::PopAllotPreView::ICompareItem* row);

    UIWorker::PopAllotPreView::IView* m_View;
    std::vector<std::int64_t> m_AllAllotBuildList;
    // The workers who would leave, by building. For a building in m_AllAllotBuildList, entry i
    // pairs with entry i of the same building in m_PreList, and both lists have the same length.
    std::map<std::int64_t, std::vector<std::int64_t>> m_CurList;
    std::map<std::int64_t, std::vector<std::int64_t>> m_PreList;
    // The building whose rows are being drawn. It is set at the start of each OnListRender and is
    // meant for the row signals fired during that call.
    std::int64_t buildIdCache = 0;
    engine::CompositeDisposable m_Disposables;
    // Lasts as long as the window, unlike m_Disposables, which OnHidden clears, because blocks
    // stay pooled while the window is hidden.
    engine::CompositeDisposable m_RowDisposables;
};

} // namespace Q7::ScriptGame
