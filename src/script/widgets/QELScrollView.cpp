/*
 * Keeps elements only for entries that overlap the viewport. Requests set bits that lead to
 * RunUpdate, at once or at the end of the frame; it resizes the records, marks stale rectangles
 * and rebuilds the visible set. Scrolling then moves four critical indices, two at the ends of the
 * visible run and two just beyond it, so a small step touches few entries. Rectangles are computed
 * on demand from the nearest clean one before them, and elements come from the owner's functions
 * or from the pool.
 */
#include "script/widgets/QELScrollView.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/rect/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptCore {
namespace {

constexpr std::size_t kMaxPooled = 10000;

// The comparisons are strict, so an entry that merely touches the viewport's edge is not in view
// and gets no element.
bool Overlaps(const Rect& a, const Rect& b)
{
    return a.XMin() < b.XMax() && a.XMax() > b.XMin() && a.YMin() < b.YMax() && a.YMax() > b.YMin();
}

} // namespace

void QELScrollView::RegisterType()
{
    Reflect<QELScrollView, QEL::UI::QELScrollRect>("QELScrollView")
        .Field("defaultItemSize", &QELScrollView::defaultItemSize)
        .Field("itemTemplate", &QELScrollView::itemTemplate)
        .Field("layoutType", &QELScrollView::layoutType)
        .Field("poolSize", &QELScrollView::poolSize);
}

void QELScrollView::SetItemGetAndRecycleFunc(ItemGetFunc getFunc, ItemRecycleFunc recycleFunc)
{
    // If either function is empty both are cleared, and elements are then taken from the template
    // and the pool and given back to the pool.
    if (getFunc && recycleFunc) {
        m_ItemGetFunc = std::move(getFunc);
        m_ItemRecycleFunc = std::move(recycleFunc);
    } else {
        m_ItemGetFunc = {};
        m_ItemRecycleFunc = {};
    }
}

void QELScrollView::ResetAllDelegates()
{
    m_UpdateFunc = {};
    m_ItemSizeFunc = {};
    m_ItemCountFunc = {};
    m_ItemGetFunc = {};
    m_ItemRecycleFunc = {};
}

// ---- Requests

void QELScrollView::UpdateData(bool immediately)
{
    Request(kPending | kFull, immediately);
}

void QELScrollView::UpdateDataIncrementally(bool immediately)
{
    Request(kPending, immediately);
}

void QELScrollView::Request(int flags, bool immediately)
{
    if (immediately) {
        // Bits already waiting are kept, so an immediate incremental update also carries out a
        // full one requested earlier in the frame.
        m_WillUpdateData |= flags;
        RunUpdate();
        return;
    }
    // The first request starts the wait and later ones add their bits to it. While the view is
    // inactive no wait starts; OnEnable picks up the bits stored below.
    if (m_WillUpdateData == 0 && IsActiveAndEnabled()) {
        static_cast<void>(UpdateAtEndOfFrame());
    }
    m_WillUpdateData |= flags;
}

Task<> QELScrollView::UpdateAtEndOfFrame()
{
    co_await EndOfFrame();
    // An immediate update may have run during the wait and cleared the bits.
    if (m_WillUpdateData != 0) {
        RunUpdate();
    }
}

void QELScrollView::OnEnable()
{
    QELScrollRect::OnEnable();
    if (m_WillUpdateData != 0) {
        static_cast<void>(UpdateAtEndOfFrame());
    }
}

void QELScrollView::OnDisable()
{
    // Makes the next update measure the viewport again and put the content back at its start;
    // until then scrolling leaves the elements alone.
    m_Initialized = false;
    QELScrollRect::OnDisable();
}

void QELScrollView::OnDestroy()
{
    for (const Ref<RectTransform>& spare : m_Pool) {
        if (spare) {
            engine::Destroy(spare->GetNode());
        }
    }
    m_Pool.clear();
    QELScrollRect::OnDestroy();
}

// ---- The update

void QELScrollView::RunUpdate()
{
    if (!IsActiveAndEnabled()) {
        // Kept as a full update even if the request was incremental; OnEnable starts it.
        m_WillUpdateData |= kPending | kFull;
        return;
    }
    if (!m_Initialized) {
        Initialize();
    }
    const bool full = (m_WillUpdateData & kFull) != 0;
    // A missing count function or a negative count means an empty list.
    const int count = m_ItemCountFunc ? std::max(m_ItemCountFunc(), 0) : 0;
    const int known = static_cast<int>(m_ManagedItems.size());
    if (count > known) {
        if (full) {
            for (ScrollItemWithRect& record : m_ManagedItems) {
                record.rectDirty = true;
            }
        }
        // New records start dirty, so an incremental growth lays out just the added entries and
        // keeps the old rectangles.
        m_ManagedItems.resize(count);
    } else if (count < known) {
        for (int index = 0; index < known; ++index) {
            ScrollItemWithRect& record = m_ManagedItems[index];
            if (index >= count) {
                record.rectDirty = true;
                if (record.item) {
                    GiveBack(record.item);
                    record.item = nullptr;
                }
            } else if (full || index == count - 1) {
                // The last remaining entry is marked even if its place is unchanged, because
                // laying it out again is what sets the content to its shorter size.
                record.rectDirty = true;
            }
        }
    } else if (full && count > 0) {
        for (ScrollItemWithRect& record : m_ManagedItems) {
            record.rectDirty = true;
        }
    }
    // Must come before the reset, which walks the entries up to this count.
    m_DataCount = count;
    ResetCriticalItems();
    m_WillUpdateData = 0;
}

void QELScrollView::Initialize()
{
    Vertical = ScrollsVertically();
    Horizontal = !Vertical;
    // With pivot and anchors at the top left, x grows to the right and y falls from 0 at the top
    // to negative values below; the rectangle code relies on this.
    Content->SetPivot({0, 1});
    Content->SetAnchors({0, 1}, {0, 1});
    Content->SetAnchoredPosition({0, 0});
    if (!m_PoolHolder) {
        m_PoolHolder = Node::Create("POOL", GetNode());
        // An inactive parent keeps the spare elements hidden without switching each one off.
        m_PoolHolder->SetActive(false);
        m_Pool.reserve(static_cast<std::size_t>(std::max(poolSize, 0)));
    }
    // The viewport's rectangle in the content's space, with the content at the top left of the viewport.
    const Vector2 size = ViewRect().Size();
    m_RefRect = {0, -size.y, size.x, size.y};
    m_Initialized = true;
}

// ---- Rectangles

Vector2 QELScrollView::SizeOf(int index) const
{
    return m_ItemSizeFunc ? m_ItemSizeFunc(index) : defaultItemSize;
}

// Moves the cursor from the top left corner of an entry of this size to the corner where the next
// entry starts.
void QELScrollView::Advance(Vector2& cursor, Vector2 size) const
{
    switch (layoutType) {
    case ItemLayoutType::Vertical:
        cursor.y -= size.y;
        break;
    case ItemLayoutType::Horizontal:
        cursor.x += size.x;
        break;
    case ItemLayoutType::VerticalThenHorizontal:
        cursor.y -= size.y;
        // The next item, if it is as large, would cross the bottom edge.
        if (cursor.y - size.y < -m_RefRect.height) {
            cursor.y = 0;
            cursor.x += size.x;
        }
        break;
    case ItemLayoutType::HorizontalThenVertical:
        cursor.x += size.x;
        // With a width of 350 and entries 100 wide, a row starts them at 0, 100 and 200; then 300
        // + 100 passes 350 and the cursor wraps. The next row lies below by the height of the
        // entry that ended this one.
        if (cursor.x + size.x > m_RefRect.width) {
            cursor.x = 0;
            cursor.y -= size.y;
        }
        break;
    }
}

// Expects the cursor one step past the last entry laid out, together with that entry's size.
void QELScrollView::SetContentSize(Vector2 cursor, Vector2 size)
{
    Vector2 content;
    switch (layoutType) {
    case ItemLayoutType::Vertical:
    case ItemLayoutType::Horizontal:
        content = {std::abs(cursor.x), std::abs(cursor.y)};
        break;
    case ItemLayoutType::VerticalThenHorizontal:
        content = {std::abs(cursor.x) + size.x, m_RefRect.height};
        break;
    case ItemLayoutType::HorizontalThenVertical:
        // After a full row the cursor is already back at x 0 below it, so only a started row adds
        // its height. Five entries of 100 by 100, three to a row, end at x 200 and y -100, which
        // gives 100 + 100 = 200.
        content = {m_RefRect.width, std::abs(cursor.y) + (cursor.x != 0 ? size.y : 0)};
        break;
    }
    Content->SetSizeDelta(content);
}

// Lays out the entries from the nearest clean one up to the index, then sizes the content to the
// end of that run. The index must lie within the records.
void QELScrollView::EnsureItemRect(int index)
{
    if (!m_ManagedItems.at(index).rectDirty) {
        return;
    }
    ScrollItemWithRect& first = m_ManagedItems.front();
    // The first entry depends on no other, so making it clean gives the backward search below a
    // place to stop.
    if (first.rectDirty) {
        const Vector2 size = SizeOf(0);
        first.rect = {0, -size.y, size.x, size.y};
        first.rectDirty = false;
    }
    int clean = index;
    while (clean > 0 && m_ManagedItems[clean].rectDirty) {
        --clean;
    }
    const Rect& from = m_ManagedItems[clean].rect;
    // A rectangle's y is its lower edge while the cursor is a top left corner: an entry 100 high
    // at the very top has y -100, and -100 + 100 gives 0.
    Vector2 cursor{from.x, from.y + from.height};
    Vector2 size = from.Size();
    for (int current = clean; current < index;) {
        Advance(cursor, size);
        ++current;
        size = SizeOf(current);
        m_ManagedItems[current].rect = {cursor.x, cursor.y - size.y, size.x, size.y};
        m_ManagedItems[current].rectDirty = false;
    }
    Advance(cursor, size);
    SetContentSize(cursor, size);
}

Rect QELScrollView::GetItemLocalRect(int index)
{
    if (index < 0 || index >= m_DataCount) {
        return {};
    }
    EnsureItemRect(index);
    return m_ManagedItems[index].rect;
}

Rect QELScrollView::VisibleArea() const
{
    const Vector2 offset = Content->AnchoredPosition();
    // Moving the content one way moves the view the other way within it: with the content 250 up,
    // a view 600 high covers y from -850 to -250.
    return {m_RefRect.x - offset.x, m_RefRect.y - offset.y, m_RefRect.width, m_RefRect.height};
}

bool QELScrollView::IsSeen(int index)
{
    EnsureItemRect(index);
    return Overlaps(m_ManagedItems[index].rect, VisibleArea());
}

bool QELScrollView::ShouldItemSeenAtIndex(int index)
{
    return index >= 0 && index < m_DataCount && IsSeen(index);
}

bool QELScrollView::ShouldItemFullySeenAtIndex(int index)
{
    if (index < 0 || index >= m_DataCount) {
        return false;
    }
    EnsureItemRect(index);
    const Rect& rect = m_ManagedItems[index].rect;
    const Rect view = VisibleArea();
    // Only the scrolling axis counts, so an entry wider than a vertical view can still be fully
    // seen; edges that coincide are accepted.
    if (ScrollsVertically()) {
        return rect.YMin() >= view.YMin() && rect.YMax() <= view.YMax();
    }
    return rect.XMin() >= view.XMin() && rect.XMax() <= view.XMax();
}

Ref<RectTransform> QELScrollView::ItemAt(int index) const
{
    return index >= 0 && index < static_cast<int>(m_ManagedItems.size()) ? m_ManagedItems[index].item : nullptr;
}

// ---- The elements in view

void QELScrollView::Bind(int index)
{
    ScrollItemWithRect& record = m_ManagedItems[index];
    if (m_UpdateFunc) {
        m_UpdateFunc(index, record.item);
    }
    // Set after the update function, so a position or size it gave the element is replaced.
    // Elements from the owner's get function need the same anchors and pivot that TakeElement
    // gives its copies, or they land elsewhere.
    record.item->SetAnchoredPosition(record.rect.Position());
    record.item->SetSizeDelta(record.rect.Size());
}

void QELScrollView::Show(int index)
{
    ScrollItemWithRect& record = m_ManagedItems[index];
    record.item = TakeElement(index);
    // Without a template or an element from the owner the entry stays empty; a later rebuild tries
    // again if it is in view.
    if (!record.item) {
        return;
    }
    Bind(index);
    record.item->GetNode()->SetParent(Content->GetNode(), false);
}

void QELScrollView::Recycle(int index)
{
    ScrollItemWithRect& record = m_ManagedItems[index];
    GiveBack(record.item);
    record.item = nullptr;
}

Ref<RectTransform> QELScrollView::TakeElement(int index)
{
    if (m_ItemGetFunc) {
        return m_ItemGetFunc(index);
    }
    Ref<RectTransform> element;
    // Spares whose reference has become empty are dropped on the way.
    while (!m_Pool.empty() && !element) {
        element = m_Pool.back();
        m_Pool.pop_back();
    }
    if (!element && itemTemplate) {
        const Ref<Node> copy = Instantiate(itemTemplate->GetNode(), m_PoolHolder);
        element = copy->GetComponent<RectTransform>();
        element->SetAnchors({0, 1}, {0, 1});
        element->SetPivot({0, 0});
    }
    if (element) {
        element->GetNode()->SetActive(true);
    }
    return element;
}

void QELScrollView::GiveBack(const Ref<RectTransform>& element)
{
    if (!element) {
        return;
    }
    if (m_ItemRecycleFunc) {
        // The owner's function takes the element over, so it does not enter the pool.
        m_ItemRecycleFunc(element);
        return;
    }
    if (std::ranges::find(m_Pool, element) != m_Pool.end()) {
        return; // released twice
    }
    if (m_Pool.size() >= kMaxPooled) {
        engine::Destroy(element->GetNode());
        return;
    }
    element->GetNode()->SetParent(m_PoolHolder, false);
    m_Pool.push_back(element);
}

int QELScrollView::Clamped(int index) const
{
    // std::clamp needs an upper bound not below the lower one, hence the inner max. For an empty
    // list the result is 0, which is no valid entry.
    return std::clamp(index, 0, std::max(m_DataCount - 1, 0));
}

// Walks all entries and makes the held elements match the view. This costs time in proportion to
// the whole list, so it serves updates and jumps, while UpdateCriticalItems serves small moves.
void QELScrollView::ResetCriticalItems()
{
    int first = -1;
    int last = -1;
    for (int index = 0; index < m_DataCount; ++index) {
        const bool seen = IsSeen(index);
        const bool held = static_cast<bool>(m_ManagedItems[index].item);
        if (seen && held) {
            // An element already in place is filled again, since the data behind it may have
            // changed.
            Bind(index);
        } else if (held) {
            Recycle(index);
        } else if (seen) {
            Show(index);
        }
        if (seen) {
            first = first < 0 ? index : first;
            last = index;
        }
    }
    // With entries 3 to 7 of 20 in view, the hide indices become 3 and 7 and the show indices 2
    // and 8. With none in view the hide indices are -1, which CheckHide skips.
    Critical(CriticalItemType::UpToHide) = first;
    Critical(CriticalItemType::DownToHide) = last;
    Critical(CriticalItemType::UpToShow) = std::max(first - 1, 0);
    Critical(CriticalItemType::DownToShow) = std::min(last + 1, m_DataCount - 1);
}

// Gives back the element at one end of the visible run once it is out of view, and moves that end
// inwards. True asks for another pass.
bool QELScrollView::CheckHide(CriticalItemType type)
{
    const int index = Critical(type);
    if (index < 0 || index >= m_DataCount) {
        return false;
    }
    if (!m_ManagedItems[index].item || IsSeen(index)) {
        return false;
    }
    Recycle(index);
    if (type == CriticalItemType::UpToHide) {
        // The freed entry becomes the first candidate to show when the view turns back.
        Critical(CriticalItemType::UpToShow) = std::max(Critical(CriticalItemType::UpToShow), index);
        Critical(type) = Clamped(index + 1);
    } else {
        Critical(CriticalItemType::DownToShow) = std::min(Critical(CriticalItemType::DownToShow), index);
        Critical(type) = Clamped(index - 1);
    }
    // The ends cross when the whole run has left the view: if only entry 5 was held, the upper end
    // moves to 6 while the lower stays at 5. Stepping has no run left to follow, so the set is
    // rebuilt.
    if (Critical(CriticalItemType::DownToHide) >= Critical(CriticalItemType::UpToHide)) {
        return true;
    }
    ResetCriticalItems();
    return false;
}

bool QELScrollView::CheckShow(CriticalItemType type)
{
    const int index = Critical(type);
    if (index < 0 || index >= m_DataCount) {
        return false;
    }
    if (m_ManagedItems[index].item || !IsSeen(index)) {
        return false;
    }
    Show(index);
    if (type == CriticalItemType::UpToShow) {
        // The shown entry now bounds the visible run, so it is the first to be tested for hiding.
        Critical(CriticalItemType::UpToHide) = std::min(Critical(CriticalItemType::UpToHide), index);
        Critical(type) = Clamped(index - 1);
    } else {
        Critical(CriticalItemType::DownToHide) = std::max(Critical(CriticalItemType::DownToHide), index);
        Critical(type) = Clamped(index + 1);
    }
    if (Critical(CriticalItemType::UpToShow) < Critical(CriticalItemType::DownToShow)) {
        return true;
    }
    ResetCriticalItems();
    return false;
}

void QELScrollView::UpdateCriticalItems()
{
    // Repeats until no end moves, as one scroll can carry several entries over an edge. Each pass
    // tries hiding first, so freed elements are back in the pool before new ones are taken.
    for (bool changed = true; changed;) {
        changed = CheckHide(CriticalItemType::UpToHide) || CheckHide(CriticalItemType::DownToHide) ||
                  CheckShow(CriticalItemType::UpToShow) || CheckShow(CriticalItemType::DownToShow);
    }
}

// ---- Moving

void QELScrollView::SetContentPosition(Vector2 position)
{
    QELScrollRect::SetContentPosition(position);
    if (m_Initialized) {
        UpdateCriticalItems();
    }
}

void QELScrollView::SetNormalizedPosition(int axis, float value)
{
    QELScrollRect::SetNormalizedPosition(axis, value);
    if (m_Initialized) {
        // A jump can skip many entries at once, so the whole set is rebuilt instead of stepped.
        ResetCriticalItems();
    }
}

void QELScrollView::ScrollTo(int index)
{
    InternalScrollTo(index);
}

void QELScrollView::InternalScrollTo(int index)
{
    if (m_DataCount == 0 || !m_Initialized) {
        return;
    }
    const int target = Clamped(index);
    // Lays out all entries first, because the room to scroll is taken from the content's final
    // size.
    EnsureItemRect(m_DataCount - 1);
    const Rect rect = GetItemLocalRect(target);
    const Vector2 content = Content->SizeDelta();
    if (ScrollsVertically()) {
        // Content that fits shows from its start.
        const float room = content.y - m_RefRect.height;
        // The value is 1 at the top and 0 at the bottom. Content 1000 high in a view of 600 leaves
        // room 400; an entry whose top is at -200 gives -200 / 400 + 1 = 0.5.
        SetNormalizedPosition(1, room > 0 ? rect.YMax() / room + 1 : 1.0f);
    } else {
        const float room = content.x - m_RefRect.width;
        SetNormalizedPosition(0, room > 0 ? rect.XMin() / room : 0.0f);
    }
}

} // namespace Q7::ScriptCore
