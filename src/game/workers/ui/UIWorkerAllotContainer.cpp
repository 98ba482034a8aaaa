/*
 * Runs the worker allotment panel and the window that previews a one-key allotment. In both, a
 * logic object reads the managers and passes a count to SetListCount; the view then takes items
 * from a pool and fires a render signal for each index, and the logic fills that item from its own
 * list. So the list must be complete before the count is set. The panel's button asks for a
 * proposal, and when the preview changes the logic either opens the window or requests the
 * allotment at once. Subscriptions made on show end on hide.
 */
#include "game/workers/ui/UIWorkerAllotContainer.h"

#include "config/store/RowOrNone.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/building/LBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/LCityWorker.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/helpers/UIItemCtrUtil.h"
#include "game/management/BuffMgr.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "game/workers/ui/UIPopWorkerSelect.h"
#include "ui/UIHelper.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptGame {

using Worker::BuildMgrExtend;
using Worker::WorkerMgr;
namespace Preview = UIWorker::PopAllotPreView;

namespace {

// Serves for the shown items and for the pool alike, since a pooled item is only disabled and
// still has its node. The container's own cleanup runs before its node is destroyed.
template <class T>
void DestroyAll(std::vector<Ptr<T>>& items)
{
    for (const Ptr<T>& item : items) {
        item->OnContainerDestroy();
        if (item->Root()) {
            engine::Destroy(item->Root());
        }
    }
    items.clear();
}

/// Shows the first `count` items: those beyond it go back to the pool, disabled; new ones come from the pool, else
/// from `make`, and stand in the layout in their order.
template <class T, class Make>
void ShowCount(std::vector<Ptr<T>>& shown, std::vector<Ptr<T>>& pool, int count, Make make)
{
    // Items leave from the end and the pool gives back the last one put in, so the order survives:
    // with a, b and c shown, a count of 1 pools c and then b, and a later count of 3 brings back b
    // and then c. The count must not be negative; the callers pass the size of a list.
    while (static_cast<int>(shown.size()) > count) {
        shown.back()->SetEnable(false);
        pool.push_back(shown.back());
        shown.pop_back();
    }
    while (static_cast<int>(shown.size()) < count) {
        Ptr<T> item;
        if (!pool.empty()) {
            item = pool.back();
            pool.pop_back();
        } else {
            item = make();
        }
        // The size before the push is the new item's index, so the third item gets sibling index
        // 2. It is placed before it is enabled.
        item->Root()->SetSiblingIndex(static_cast<int>(shown.size()));
        item->SetEnable(true);
        shown.push_back(item);
    }
}

/// One allotted unit's workers now, beside those that the one-key allotment would give it.
struct UnitAllot
{
    std::int64_t unit = 0;
    std::vector<std::int64_t> current;
    std::vector<std::int64_t> preview;
};

// Reads both allotments of each unit from LUnitAllotMgr into lists of its own, so a caller may
// trim them, as OnPreviewChange does, without touching the manager's data.
std::vector<UnitAllot> CurrentAndPreviewAllots()
{
    std::vector<std::int64_t> units;
    LUnitAllotMgr::I().GetAllAllotUnitIdList(units);
    std::vector<UnitAllot> allots(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        allots[i].unit = units[i];
        LUnitAllotMgr::I().GetAllotListByUnitId(units[i], allots[i].current);
        LUnitAllotMgr::I().GetAllotListPreviewByUnitId(units[i], allots[i].preview);
    }
    return allots;
}

} // namespace

// ---- One building

void UIAllotBigItemContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    // Index 0 is CWorkerBorder1 and index 4 is CWorkerBorder5. The border setters look frames up
    // here, so they need OnLoad to have run.
    m_BorderArr = {V->UIWorkerBorderCWorkerBorder1, V->UIWorkerBorderCWorkerBorder2, V->UIWorkerBorderCWorkerBorder3,
                   V->UIWorkerBorderCWorkerBorder4, V->UIWorkerBorderCWorkerBorder5};
}

void UIAllotBigItemContainer::SetBuildIcon(const std::string& icon)
{
    UIHelper::SetImage(V->QELImageIcon, icon);
}

void UIAllotBigItemContainer::SetBuildName(const std::string& name)
{
    V->QELTextName->SetText(name);
}

// The index runs from 0 to 4. With any other, at() throws std::out_of_range; a negative one
// becomes a huge std::size_t and throws too. The same holds for the next two setters.
void UIAllotBigItemContainer::SetBorderWorkerIdByIndex(int index, std::int64_t workerId)
{
    UIItemCtrUtil::FreshByWorkerId(m_BorderArr.at(static_cast<std::size_t>(index)), workerId, false);
}

void UIAllotBigItemContainer::SetBorderEmptyByIndex(int index)
{
    m_BorderArr.at(static_cast<std::size_t>(index))->SetEmptyState();
}

void UIAllotBigItemContainer::SetBorderLockedByIndex(int index)
{
    m_BorderArr.at(static_cast<std::size_t>(index))->SetLockState();
}

void UIAllotBigItemContainer::SetDesTxt(const std::string& txt1, const std::string& txtNum1, const std::string& txt2,
                                        const std::string& txtNum2)
{
    // A line counts as present when its number has text; a label alone is not enough. The hidden
    // block keeps its old texts, as all four are set again when it comes back.
    if (txtNum1.empty() && txtNum2.empty()) {
        V->GoDesBg->SetActive(false);
        return;
    }
    V->GoDesBg->SetActive(true);
    V->QELTextDes1->SetText(txtNum1.empty() ? "" : txt1);
    V->QELTextNum1->SetText(txtNum1);
    V->QELTextDes2->SetText(txtNum2.empty() ? "" : txt2);
    V->QELTextNum2->SetText(txtNum2);
    const bool both = !txtNum1.empty() && !txtNum2.empty();
    V->GoLine->SetActive(both);
    const Ref<RectTransform> rect = V->GoDesBg->GetComponent<RectTransform>();
    // Each line takes 36 units of height, so one buff gives 36 and two give 72. The width stays as
    // it is.
    rect->SetSizeDelta(Vector2(rect->SizeDelta().x, both ? 72.0F : 36.0F));
}

// ---- The panel

UIWorkerAllotContainer::UIWorkerAllotContainer()
{
    m_Logic = New<UIWorkerAllotContainerLogic>(this);
}

void UIWorkerAllotContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnSurBtnClick = {this, [this] { m_OnSurBtnClick.OnNext(); }};
    V->OnWorkerBtnClick = {this, [this] { m_OnWorkerBtnClick.OnNext(); }};
}

void UIWorkerAllotContainer::OnShown(const Ptr<UIData>& data)
{
    UIContainerOf::OnShown(data);
    m_Logic->OnShown();
}

void UIWorkerAllotContainer::OnHidden()
{
    m_Logic->OnHidden();
}

void UIWorkerAllotContainer::OnDestroyed()
{
    // The logic goes first and drops its subscriptions, before the cards it draws and the signals
    // it listens to are taken down.
    m_Logic->OnDestroyed();
    DestroyAll(m_ItemList);
    DestroyAll(m_ItemPool);
    m_OnItemRender.Dispose();
    m_OnSurBtnClick.Dispose();
    m_OnWorkerBtnClick.Dispose();
    m_OnItemClick.Dispose();
}

void UIWorkerAllotContainer::SetWorkNum(int num)
{
    V->QELTextWorkNum->SetText(std::to_string(num));
}

void UIWorkerAllotContainer::SetSickNum(int num)
{
    V->QELTextSickNum->SetText(std::to_string(num));
}

void UIWorkerAllotContainer::SetRestNum(int num)
{
    V->QELTextRestNum->SetText(std::to_string(num));
}

Ptr<UIAllotBigItemContainer> UIWorkerAllotContainer::Take()
{
    if (!m_ItemPool.empty()) {
        Ptr<UIAllotBigItemContainer> item = m_ItemPool.back();
        m_ItemPool.pop_back();
        return item;
    }
    return UIContainer::CreatContainer<UIAllotBigItemContainer>(V->GoContent, V->ScrollRectFilterScrollView);
}

// Brings the number of cards to `count`, then draws every shown card again, also those that were
// there before, since an index may now stand for another building.
void UIWorkerAllotContainer::SetListCount(int count)
{
    while (static_cast<int>(m_ItemList.size()) > count) {
        m_ItemList.back()->SetEnable(false);
        m_ItemPool.push_back(m_ItemList.back());
        m_ItemList.pop_back();
    }
    while (static_cast<int>(m_ItemList.size()) < count) {
        const Ptr<UIAllotBigItemContainer> item = Take();
        const UIAllotBigItemContainer* raw = item.Get();
        // The index is looked up at the moment of the click, not stored, and a card that is not in
        // m_ItemList then sends nothing. The raw pointer is only compared, never followed.
        const Action<> touched{this, [this, raw] {
                                   const auto found = std::ranges::find_if(
                                       m_ItemList, [raw](const auto& entry) { return entry.Get() == raw; });
                                   if (found != m_ItemList.end()) {
                                       m_OnItemClick.OnNext(static_cast<int>(found - m_ItemList.begin()));
                                   }
                               }};
        item->V->OnBtnClick = touched;
        item->V->OnBgClick = touched;
        item->Root()->SetSiblingIndex(static_cast<int>(m_ItemList.size()));
        item->SetEnable(true);
        m_ItemList.push_back(item);
    }
    for (std::size_t i = 0; i < m_ItemList.size(); ++i) {
        m_OnItemRender.OnNext(static_cast<int>(i), m_ItemList[i].Get());
    }
}

// ---- The panel's logic

UIWorkerAllotContainerLogic::UIWorkerAllotContainerLogic(IUIWorkerAllotContainerView* view)
    : m_View(view), m_ParaCache(New<UIPopWorkerSelectPara>())
{
    // The ids in this table are the building types that take workers, and FreshItemList keeps only
    // buildings of these types. They are read once, when the logic is made.
    std::ranges::for_each(
        ConfigUtil::GetAllRows<XCfg::BuildingWorkerDistribution>(),
        [this](const Ptr<XCfg::BuildingWorkerDistribution>& row) { m_BuildTypeIdList.insert(row->Id); });
}

void UIWorkerAllotContainerLogic::OnShown()
{
    // The subscriptions come before FreshItemList, which draws the cards through OnItemRender;
    // without a subscriber they would stay unfilled.
    m_View->OnItemRender().Subscribe(this, &UIWorkerAllotContainerLogic::OnItemRender).AddTo(m_Disposables);
    m_View->OnSurBtnClick()
        .Subscribe(this, [] { LUnitAllotMgr::I().RequestGlobalOneKeyAllotPreview(); })
        .AddTo(m_Disposables);
    m_View->OnItemClick().Subscribe(this, &UIWorkerAllotContainerLogic::OnItemClick).AddTo(m_Disposables);
    UIWndCtr::OnShown();
    FreshStateNumTxt();
    FreshItemList();
}

void UIWorkerAllotContainerLogic::OnHidden()
{
    // Clear and not Dispose, because the next OnShown adds to the same object. Without it, each
    // showing would add another subscription and one click would be handled more than once.
    m_Disposables.Clear();
    UIWndCtr::OnHidden();
}

void UIWorkerAllotContainerLogic::OnDestroyed()
{
    m_Disposables.Dispose();
    UIWndCtr::OnDestroyed();
    m_BuildIdList.clear();
}

void UIWorkerAllotContainerLogic::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent<TEventOnAllotDataChange>(this, [this] {
        FreshStateNumTxt();
        FreshItemList();
    });
    EventMgr::I().RegisterEvent<TEventOnAllotGlobalPreviewChange>(this, &UIWorkerAllotContainerLogic::OnPreviewChange);
}

void UIWorkerAllotContainerLogic::OnUnRegisterEvents()
{
    EventMgr::I().UnregisterEvent(this);
}

void UIWorkerAllotContainerLogic::FreshStateNumTxt()
{
    const WorkerMgr& workers = WorkerMgr::I();
    int work = 0;
    int sick = 0;
    int rest = 0;
    for (const Ptr<City::LCityWorker>& worker : workers.GetAllWorker()) {
        const std::int64_t id = worker->ID();
        // Each worker counts once, and free is asked first, so one who is both free and sick
        // counts as resting. Whoever is neither counts as working: of 10 workers with 3 free and 2
        // of the others sick, 5 work.
        if (workers.IsFree(id)) {
            ++rest;
        } else if (workers.IsSick(id)) {
            ++sick;
        } else {
            ++work;
        }
    }
    m_View->SetWorkNum(work);
    m_View->SetSickNum(sick);
    m_View->SetRestNum(rest);
}

void UIWorkerAllotContainerLogic::FreshItemList()
{
    m_BuildIdList.clear();
    for (const Ptr<City::LCityEntity>& entity :
         City::CityEntityMgr::I().AllLCityEntity(XCfg::CityUnitType::I().Building())) {
        if (m_BuildTypeIdList.contains(BuildMgrExtend::I().GetBuildTypeId(entity->ID()))) {
            m_BuildIdList.push_back(entity->ID());
        }
    }
    // Comes last, because SetListCount draws the cards during the call and each render looks its
    // building up in m_BuildIdList by index.
    m_View->SetListCount(static_cast<int>(m_BuildIdList.size()));
}

void UIWorkerAllotContainerLogic::OnItemRender(int index, IUIWorkerAllotContainerItemView* item)
{
    const std::int64_t building = m_BuildIdList.at(static_cast<std::size_t>(index));
    const Ptr<City::LBuilding> entity = City::CityEntityMgr::I().OneLCityEntity<City::LBuilding>(building);
    const Ptr<XCfg::BuildingLevel> level = entity ? entity->BuildingLvlCfg() : nullptr;
    if (level) {
        item->SetBuildIcon(ToDisplayKeyAssetPath(level->DisplayKey, DisplayKeyType::Icon));
    }
    item->SetBuildName(BuildMgrExtend::I().GetBuildName(building));
    std::vector<std::int64_t> occupants;
    LUnitAllotMgr::I().GetAllotListByUnitId(building, occupants);
    const int slots = level ? level->WorkerNum : 0;
    // Occupants take the first frames whatever the slot count says, open slots follow, and the
    // rest are locked. With 2 occupants and a WorkerNum of 3, frames 0 and 1 show workers, 2 is
    // empty, and 3 and 4 are locked. Without a level row there are no open slots.
    for (int k = 0; k < 5; ++k) {
        if (k < static_cast<int>(occupants.size())) {
            item->SetBorderWorkerIdByIndex(k, occupants[static_cast<std::size_t>(k)]);
        } else if (k < slots) {
            item->SetBorderEmptyByIndex(k);
        } else {
            item->SetBorderLockedByIndex(k);
        }
    }
    // These stay empty for a type without a row or with fewer than two buffs. A value below 1 also
    // gives an empty text, and SetDesTxt then leaves out that line with its label.
    std::string labels[2];
    std::string values[2];
    const std::int32_t type = BuildMgrExtend::I().GetBuildTypeId(building);
    if (const Ptr<XCfg::BuildingWorkerDistribution> row = Cfg::RowOrNone<XCfg::BuildingWorkerDistribution>(type)) {
        for (std::size_t b = 0; b < 2 && b < row->BuffList.size(); ++b) {
            const std::int32_t buff = row->BuffList[b];
            const std::int64_t value = BuffMgr::I().GetBuildingBuffValueById(buff, occupants, building);
            values[b] = value >= 1 ? BuffMgr::I().FormatBuffValue(buff, static_cast<float>(value)) : "";
            labels[b] = BuffMgr::I().GetBuffName(buff);
        }
    }
    item->SetDesTxt(labels[0], values[0], labels[1], values[1]);
}

void UIWorkerAllotContainerLogic::OnItemClick(int index)
{
    if (index < 0 || index >= static_cast<int>(m_BuildIdList.size())) {
        return;
    }
    m_ParaCache->UnitId = m_BuildIdList[static_cast<std::size_t>(index)];
    UI::WndMgr::Show<UIPopWorkerSelect>(m_ParaCache);
}

void UIWorkerAllotContainerLogic::OnPreviewChange()
{
    for (auto& [unit, current, preview] : CurrentAndPreviewAllots()) {
        // Only slots filled on both sides are compared, in order. Current {1, 2} against {1, 2, 3}
        // trims to two equal lists and needs no question; against {1, 3} the second slot differs
        // and the window opens. A building with no workers, or with an empty proposal, trims to
        // nothing and is passed over.
        const std::size_t shorter = std::min(current.size(), preview.size());
        current.resize(shorter);
        preview.resize(shorter);
        if (!current.empty() && current != preview) {
            UI::WndMgr::Show<UIPopAllotPreView>();
            // One such building is enough, as the window works out all of them itself. Returning
            // here holds back the request below, which is then left to the window's confirm
            // button.
            return;
        }
    }
    LUnitAllotMgr::I().RequestGlobalOneKeyAllot();
}

// ---- A comparison row

void CompareItem::SetBorderByWorkerId(std::int64_t workerId, bool isLeft)
{
    UIItemCtrUtil::FreshByWorkerId(Side(isLeft)->WorkerBorder, workerId, false);
}

void CompareItem::SetBuffTxt(const std::string& txt1, const std::string& txt2, bool isLeft)
{
    Side(isLeft)->SetBuffTxt(txt1, txt2);
}

void CompareItem::SetArrow(bool arrow1, bool arrow2, bool isLeft)
{
    Side(isLeft)->DisplayArrow(arrow1, arrow2);
}

// ---- A building's block of rows

void TitleCompareItem::SetTitleTxt(const std::string& text)
{
    V->QELTextTitle->SetText(text);
}

void TitleCompareItem::SetListCount(int num)
{
    ShowCount(m_ItemList, m_ListItemPool, num, [this] { return UIContainer::CreatContainer<CompareItem>(V->GoList); });
    // Every row is drawn again, as a reused one may still show other workers. The handler reads
    // buildIdCache, so this has to run inside UIPopAllotPreViewLogic::OnListRender.
    for (std::size_t i = 0; i < m_ItemList.size(); ++i) {
        m_OnListRender.OnNext(static_cast<int>(i), m_ItemList[i].Get());
    }
}

void TitleCompareItem::OnDestroyed()
{
    DestroyAll(m_ItemList);
    DestroyAll(m_ListItemPool);
    m_OnListRender.Dispose();
}

// ---- The preview window

UIPopAllotPreView::UIPopAllotPreView()
{
    m_WndType = WndType::PopUp;
    // Made in the body, when the signal members already exist, because the logic's constructor
    // subscribes to OnListItemInit at once.
    m_Logic = New<UIPopAllotPreViewLogic>(this);
}

void UIPopAllotPreView::OnLoad()
{
    V->OnSurBtnClick = {this, [this] { m_OnSurBtnClick.OnNext(); }};
    V->OnCloseBtnClick = {this, &UIPopAllotPreView::OnCloseClickSelf};
}

void UIPopAllotPreView::OnShown()
{
    m_Logic->OnShown();
}

void UIPopAllotPreView::OnHidden()
{
    m_Logic->OnHidden();
}

void UIPopAllotPreView::OnDestroyed()
{
    m_Logic->OnDestroyed();
    DestroyAll(m_ItemList);
    DestroyAll(m_ListItemPool);
    m_OnListRender.Dispose();
    m_OnListItemInit.Dispose();
    m_OnSurBtnClick.Dispose();
}

void UIPopAllotPreView::SetListCount(int num)
{
    ShowCount(m_ItemList, m_ListItemPool, num, [this] {
        Ptr<TitleCompareItem> title = UIContainer::CreatContainer<TitleCompareItem>(V->GoContent);
        // Sent once in a block's life. A block from the pool skips this and keeps the row
        // subscription it got at its creation. It has to come before the first render, which
        // already draws rows.
        m_OnListItemInit.OnNext(title.Get());
        return title;
    });
    for (std::size_t i = 0; i < m_ItemList.size(); ++i) {
        m_OnListRender.OnNext(static_cast<int>(i), m_ItemList[i].Get());
    }
    // The loop above has just added or removed rows inside the blocks, so the layout is computed
    // after it and not before.
    engine::LayoutRebuilder::RebuildNow(*V->GoContent->GetComponent<RectTransform>());
}

// ---- The preview's logic

UIPopAllotPreViewLogic::UIPopAllotPreViewLogic(Preview::IView* view) : m_View(view)
{
    // Blocks live as long as the window; their rows are drawn whenever they are drawn.
    m_View->OnListItemInit().Subscribe(this, &UIPopAllotPreViewLogic::OnListItemInit).AddTo(m_RowDisposables);
}

void UIPopAllotPreViewLogic::OnShown()
{
    m_View->OnListRender().Subscribe(this, &UIPopAllotPreViewLogic::OnListRender).AddTo(m_Disposables);
    m_View->OnSurBtnClick()
        .Subscribe(this,
                   [] {
                       LUnitAllotMgr::I().RequestGlobalOneKeyAllot();
                       UI::WndMgr::Hide<UIPopAllotPreView>();
                   })
        .AddTo(m_Disposables);
    UIWndCtr::OnShown();
    FreshList();
}

void UIPopAllotPreViewLogic::OnHidden()
{
    // m_RowDisposables is left alone: pooled blocks are initialised only once, and without their
    // row subscription they would come back with unfilled rows.
    m_Disposables.Clear();
    UIWndCtr::OnHidden();
}

void UIPopAllotPreViewLogic::OnDestroyed()
{
    m_Disposables.Dispose();
    m_RowDisposables.Dispose();
    UIWndCtr::OnDestroyed();
    m_AllAllotBuildList.clear();
    m_CurList.clear();
    m_PreList.clear();
}

void UIPopAllotPreViewLogic::OnListItemInit(Preview::ITitleCompareItem* title)
{
    title->OnListRender()
        .Subscribe(this, &UIPopAllotPreViewLogic::OnTitleCompareItemListRender)
        .AddTo(m_RowDisposables);
}

void UIPopAllotPreViewLogic::FreshList()
{
    m_AllAllotBuildList.clear();
    for (const auto& [unit, current, preview] : CurrentAndPreviewAllots()) {
        if (current.empty() || current == preview) {
            continue;
        }
        // The maps outlive a call and may hold rows of an earlier proposal, so both lists are
        // emptied first. Entries of buildings skipped above can stay, as only those in
        // m_AllAllotBuildList are looked up.
        std::vector<std::int64_t>& left = m_CurList[unit];
        std::vector<std::int64_t>& right = m_PreList[unit];
        left.clear();
        right.clear();
        // Left keeps those who would leave, right those who would arrive; only membership matters,
        // not the slot. From {1, 2, 3} to {3, 4, 5, 6}, left becomes {1, 2} and right {4, 5, 6}.
        std::ranges::copy_if(current, std::back_inserter(left),
                             [&](std::int64_t worker) { return std::ranges::find(preview, worker) == preview.end(); });
        std::ranges::copy_if(preview, std::back_inserter(right),
                             [&](std::int64_t worker) { return std::ranges::find(current, worker) == current.end(); });
        // A row pairs one who leaves with one who arrives, by index, so the longer list is cut:
        // the example gives 1 with 4 and 2 with 5, and 6 is not shown. From {1} to {1, 2} nobody
        // leaves, so there is no block.
        const std::size_t rows = std::min(left.size(), right.size());
        if (rows >= 1) {
            left.resize(rows);
            right.resize(rows);
            m_AllAllotBuildList.push_back(unit);
        }
    }
    m_View->SetListCount(static_cast<int>(m_AllAllotBuildList.size()));
}

void UIPopAllotPreViewLogic::OnListRender(int index, Preview::ITitleCompareItem* title)
{
    const std::int64_t building = m_AllAllotBuildList.at(static_cast<std::size_t>(index));
    // Set before SetListCount, which draws the rows during the call. Their signal carries only a
    // row index, so the row handler takes the building from here.
    buildIdCache = building;
    title->SetTitleTxt(BuildMgrExtend::I().GetBuildName(building));
    title->SetListCount(static_cast<int>(m_CurList[building].size()));
}

void UIPopAllotPreViewLogic::OnTitleCompareItemListRender(int index, Preview::ICompareItem* row)
{
    const std::int64_t current = m_CurList[buildIdCache].at(static_cast<std::size_t>(index));
    const std::int64_t arriving = m_PreList[buildIdCache].at(static_cast<std::size_t>(index));
    const WorkerMgr& workers = WorkerMgr::I();
    row->SetBorderByWorkerId(current, true);
    row->SetBorderByWorkerId(arriving, false);
    std::string first;
    std::string second;
    workers.GetWorkerBuffFormatValues(current, first, second);
    row->SetBuffTxt(first, second, true);
    workers.GetWorkerBuffFormatValues(arriving, first, second);
    row->SetBuffTxt(first, second, false);
    float c1 = 0;
    float c2 = 0;
    float p1 = 0;
    float p2 = 0;
    workers.GetWorkerBuffValues(current, c1, c2);
    workers.GetWorkerBuffValues(arriving, p1, p2);
    // An arrow marks a strict rise over the leaving worker, judged by the raw values and not the
    // formatted texts: 5 against 5 gives none. Only the arriving side has its arrows set.
    row->SetArrow(p1 > c1, p2 > c2, false);
}

} // namespace Q7::ScriptGame
