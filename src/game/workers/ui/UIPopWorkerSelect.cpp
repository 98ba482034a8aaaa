/*
 * Builds the worker selection window and turns its widgets into streams that
 * UIPopWorkerSelectLogic listens to. Clicks on slots, grid cells and the button go out through
 * subjects; in return the logic asks for a redraw, and the window answers by emitting an index
 * together with a small wrapper the logic paints. The logic has to be subscribed before its data
 * is applied, because applying the data already draws through those streams. Grid rows are
 * supplied on demand by ProvideLine, which shares the item count and a pending single-cell index
 * with the methods that start a refresh.
 */
#include "game/workers/ui/UIPopWorkerSelect.h"

#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/kit/helpers/UIItemCtrUtil.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/ui/UIPopWorkerSelectLogic.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/pointer/EventTriggerListener.h"

namespace Q7::ScriptGame {

struct UIPopWorkerSelect::SlotItemStruct final : public Object, public ISlotItem
{
    explicit SlotItemStruct(Ref<UIWorkerBorderCircleBuff> border) : Border(std::move(border)) {}

    // Hides by scaling to zero, so the node itself stays active and keeps its place among the
    // slots.
    void SetSlotActive(bool active) override
    {
        Border->GetNode()->SetLocalScale(active ? Vector3::One : Vector3::Zero);
    }
    void SetBorderByWorkerId(std::int64_t workerId) override
    {
        UIItemCtrUtil::FreshByWorkerId(Border->WorkerBorder, workerId, true);
    }
    void SetBorderEmpty() override { Border->WorkerBorder->SetEmptyState(); }
    void SetBorderLock() override { Border->WorkerBorder->SetLockState(); }
    void SetCornerIsChange(bool isChange) override
    {
        if (isChange) {
            Border->SetCornerChange();
        } else {
            Border->SetCornerDel();
        }
        Border->Corner->RaycastTarget = !isChange;
    }
    void SetCornerEmpty() override { Border->SetCornerEmpty(); }
    void SetSelectActive(bool active) override { Border->DisplaySelect(active); }
    void SetBuffTxt(const std::string& txt1, const std::string& txt2) override { Border->SetBuffTxt(txt1, txt2); }

    Ref<UIWorkerBorderCircleBuff> Border;
};

struct UIPopWorkerSelect::ListItemStruct final : public Object, public IListItem
{
    // `node` is one cell of a grid row. Both components are looked up once here, so later renders
    // of a reused row skip the lookup.
    explicit ListItemStruct(const Ref<Node>& node)
        : Border(node->GetComponent<UIWorkerBorderBuff>()), Listener(node->GetComponent<EventTriggerListener>())
    {}

    void SetBorderByWorkerId(std::int64_t workerId) override
    {
        UIItemCtrUtil::FreshByWorkerId(Border->WorkerBorder, workerId, false);
    }
    void SetCornerActive(bool active) override { Border->DisplayCorner(active); }
    void SetBuffTxt(const std::string& txt1, const std::string& txt2) override { Border->SetBuffTxt(txt1, txt2); }

    Ref<UIWorkerBorderBuff> Border;
    Ref<EventTriggerListener> Listener;
};

UIPopWorkerSelect::UIPopWorkerSelect()
{
    m_WndType = WndType::PopUp;
    m_Logic = New<UIPopWorkerSelectLogic>(this);
}

void UIPopWorkerSelect::OnLoad()
{
    const std::array borders{V->UIWorkerBorderCircleContainer1, V->UIWorkerBorderCircleContainer2,
                             V->UIWorkerBorderCircleContainer3, V->UIWorkerBorderCircleContainer4,
                             V->UIWorkerBorderCircleContainer5};
    // Each handler captures its own copy of `i`. The frame and its corner report the same slot and
    // differ only in the flag: a touch on slot 2 emits (2, false), one on its corner (2, true).
    for (int i = 0; i < SlotCount; ++i) {
        const Ref<UIWorkerBorderCircleBuff>& border = borders.at(static_cast<std::size_t>(i));
        m_Slots.at(static_cast<std::size_t>(i)) = New<SlotItemStruct>(border);
        AddListener(EventTriggerType::Click, border->GetNode(),
                    PointerHandler(this, [this, i] { m_OnSlotClick.OnNext(i, false); }), true);
        AddListener(EventTriggerType::Click, border->Corner->GetNode(),
                    PointerHandler(this, [this, i] { m_OnSlotClick.OnNext(i, true); }), true);
    }
    // Read before SetTitle can overwrite the label, since this is the text that building mode puts
    // back after a team's name was shown.
    m_TemplateTitle = V->QELTextTitle->GetText();
    V->OnSurBtnClick = {this, [this] { m_OnSurBtnClick.OnNext(); }};
    V->OnCloseBtnClick = {this, &UIPopWorkerSelect::OnCloseClickSelf};
    // Starts with no lines; the real count arrives through SetListCount once the logic has its
    // free workers.
    V->List->InitListView(0, {this, &UIPopWorkerSelect::ProvideLine});
}

void UIPopWorkerSelect::OnRefresh()
{
    // A window that is open already takes the new data at once; a closed one when it shows.
    if (m_IsLogicShown) {
        ApplyPara();
    }
}

void UIPopWorkerSelect::OnShown()
{
    // Subscribing comes first: ApplyPara makes the logic emit slot and cell renders at once, and
    // they need a listener. The flag is set in between, so that OnRefresh applies data only while
    // the logic is subscribed.
    m_Logic->OnShown();
    m_IsLogicShown = true;
    ApplyPara();
}

void UIPopWorkerSelect::ApplyPara()
{
    // Without open data nothing is applied, and the logic keeps the values it had.
    if (const Ptr<Para> para = GetData()) {
        m_Logic->OnShown(para->UnitId, para->MaxAllotCount, para->OnSureBtnClick, para->SingleAllotClick,
                         para->SingleDelClick, para->TeamIndex);
    }
}

void UIPopWorkerSelect::OnHidden()
{
    m_IsLogicShown = false;
    m_Logic->OnHidden();
}

void UIPopWorkerSelect::OnDestroyed()
{
    // The logic drops its subscriptions before the subjects they hang on are disposed.
    m_Logic->OnDestroyed();
    m_OnSlotRender.Dispose();
    m_OnSlotClick.Dispose();
    m_OnListRender.Dispose();
    m_OnListClick.Dispose();
    m_OnSurBtnClick.Dispose();
    m_Lines.clear();
}

void UIPopWorkerSelect::SetTitle(const std::optional<std::string>& title)
{
    if (V) {
        // An empty optional restores the template's text, so a window reused for a building
        // doesn't keep the last team's name.
        V->QELTextTitle->SetText(title.value_or(m_TemplateTitle));
    }
}

void UIPopWorkerSelect::FreshSlotList()
{
    for (int i = 0; i < SlotCount; ++i) {
        FreshSlotItemByIndex(i);
    }
}

void UIPopWorkerSelect::FreshSlotItemByIndex(int index)
{
    // Slots are filled in OnLoad, so a call before that, like one with an index out of range,
    // emits nothing.
    if (index >= 0 && index < SlotCount && m_Slots.at(static_cast<std::size_t>(index))) {
        m_OnSlotRender.OnNext(index, m_Slots.at(static_cast<std::size_t>(index)).Get());
    }
}

void UIPopWorkerSelect::SetListCount(int num)
{
    // Stored before the list is told, because ProvideLine checks lines and cells against this
    // count. Any pending single-cell refresh is dropped as well, since the new data needs whole
    // rows.
    m_ListItemCount = num;
    m_FreshListItemIndex = -1;
    if (!V) {
        return;
    }
    // Rounds up to whole lines of five: 7 workers give (7 + 4) / 5 = 2 lines, 5 give 1 and 0 give
    // none.
    V->List->SetListItemCount((num + m_ItemLineCount - 1) / m_ItemLineCount, true, true);
    V->GoEmptyDes->SetActive(num == 0);
}

void UIPopWorkerSelect::FreshListItemByIndex(int index)
{
    if (!V || index < 0) {
        return;
    }
    const int line = index / m_ItemLineCount;
    // A line outside the shown range is skipped; it is rendered from current data when the list
    // asks ProvideLine for it.
    if (V->List->ShownItemCount() == 0 || line < V->List->ShownItemMinIndex() || line > V->List->ShowItemMaxIndex()) {
        return;
    }
    // Tells ProvideLine to render this one cell instead of the whole row. The index is reset
    // afterwards so that later requests for the same line draw all of its cells.
    m_FreshListItemIndex = index;
    V->List->RefreshItemByItemIndex(line);
    m_FreshListItemIndex = -1;
}

Ref<RectTransform> UIPopWorkerSelect::TryGetFocusListItemById(const std::string& /*listPath*/, int targetCfgId)
{
    const std::vector<std::int64_t>& free = m_Logic->FreeList();
    // The free list is in grid order, so the first hit is also the match nearest the top of the
    // grid.
    const auto found = std::ranges::find_if(free, [targetCfgId](std::int64_t worker) {
        return Worker::WorkerMgr::I().GetWorkerCfgId(worker) == targetCfgId;
    });
    if (found == free.end()) {
        return nullptr;
    }
    const int index = static_cast<int>(found - free.begin());
    V->List->MovePanelToItemIndex(index / m_ItemLineCount, 0);
    const Ref<QELLoopListViewItem> line = V->List->GetShownItemByIndex(index / m_ItemLineCount);
    const Ref<Node> cell = line ? line->GetNode()->GetChild(index % m_ItemLineCount) : nullptr;
    return cell ? cell->GetComponent<RectTransform>() : nullptr;
}

Ref<QELLoopListViewItem> UIPopWorkerSelect::ProvideLine(QELLoopListView& list, int line)
{
    if (line < 0 || line * m_ItemLineCount >= m_ListItemCount) {
        return nullptr;
    }
    const Ref<QELLoopListViewItem> item = list.NewListViewItem("LineWorkerBorder");
    const Ref<Node> node = item->GetNode();
    // Wrappers are kept per row node, so they are built the first time a node turns up and reused
    // when it comes back for another line.
    std::vector<Ptr<ListItemStruct>>& items = m_Lines[node.Get()];
    if (items.empty()) {
        for (int p = 0; p < m_ItemLineCount && p < node->ChildCount(); ++p) {
            items.push_back(New<ListItemStruct>(node->GetChild(p)));
        }
    }
    // Single-cell refresh: only the wanted cell is emitted, and the early return leaves the row's
    // other cells and the click listeners alone.
    if (m_FreshListItemIndex >= 0 && m_FreshListItemIndex / m_ItemLineCount == line) {
        const std::size_t position = static_cast<std::size_t>(m_FreshListItemIndex % m_ItemLineCount);
        if (position < items.size()) {
            m_OnListRender.OnNext(m_FreshListItemIndex, items[position].Get());
        }
        m_FreshListItemIndex = -1;
        return item;
    }
    for (std::size_t p = 0; p < items.size(); ++p) {
        const int k = (line * m_ItemLineCount) + static_cast<int>(p);
        const Ptr<ListItemStruct>& entry = items[p];
        const Ref<Node> entryNode = entry->Border->GetNode();
        if (k < m_ListItemCount) {
            // A reused row still carries the listener of its former line; if it stayed, one click
            // would report the old index as well as `k`.
            entry->Listener->RemoveAllListener();
            entry->Listener->AddListener(EventTriggerType::Click,
                                         PointerHandler(this, [this, k] { m_OnListClick.OnNext(k); }));
            m_OnListRender.OnNext(k, entry.Get());
            entryNode->SetActive(true);
        } else {
            entryNode->SetActive(false);
        }
    }
    return item;
}

} // namespace Q7::ScriptGame
