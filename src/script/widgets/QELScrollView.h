#pragma once

#include "base/math/Rect.h"
#include "script/Fwd.h"
#include "ui/widgets/controls/QELScrollRect.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class RectTransform;
}

namespace Q7::ScriptCore {

/// The bit of an `ItemLayoutType` that is set for vertical scrolling.
constexpr int flagScrollDirection = 1;

/// How the entries are laid out. Bit 0 set scrolls vertically.
enum class ItemLayoutType
{
    Vertical = 1,
    Horizontal = 2,
    /// Fills a column top-down, then starts the next to the right.
    VerticalThenHorizontal = 4,
    /// Fills a row left to right, then starts the next below.
    HorizontalThenVertical = 5,
};

enum class CriticalItemType
{
    UpToHide,
    DownToHide,
    UpToShow,
    DownToShow,
};

/// A scroll view of any number of entries, of sizes of their own, that keeps elements only for the entries in view.
/// Rectangles are laid out lazily and kept; elements that leave the view go back to a pool, or to the owner. Main
/// thread only.
///
///     view->SetItemCountFunc([this] { return static_cast<int>(m_Mails.size()); });
///     view->SetUpdateFunc([this](int index, const Ref<RectTransform>& item) { Fill(item, m_Mails[index]); });
///     view->UpdateData(false);
class QELScrollView : public QEL::UI::QELScrollRect
{
public:
    using UpdateFunc = std::function<void(int, const Ref<RectTransform>&)>;
    using ItemSizeFunc = std::function<Vector2(int)>;
    using ItemCountFunc = std::function<int()>;
    using ItemGetFunc = std::function<Ref<RectTransform>(int)>;
    using ItemRecycleFunc = std::function<void(const Ref<RectTransform>&)>;

    static void RegisterType();

    virtual void SetUpdateFunc(UpdateFunc func) { m_UpdateFunc = std::move(func); }
    virtual void SetItemSizeFunc(ItemSizeFunc func) { m_ItemSizeFunc = std::move(func); }
    virtual void SetItemCountFunc(ItemCountFunc func) { m_ItemCountFunc = std::move(func); }
    /// Both or none.
    void SetItemGetAndRecycleFunc(ItemGetFunc getFunc, ItemRecycleFunc recycleFunc);
    void ResetAllDelegates();

    /// Lays every entry out again; now, or at the end of the frame with any other request of the frame.
    void UpdateData(bool immediately);
    /// Keeps the rectangles of the entries that were there.
    void UpdateDataIncrementally(bool immediately);
    /// Puts the entry at the start of the view, as far as the content lets it.
    void ScrollTo(int index);

    /// In the content's space, whose origin is its top left; zero outside the entries.
    Rect GetItemLocalRect(int index);
    bool ShouldItemSeenAtIndex(int index);
    bool ShouldItemFullySeenAtIndex(int index);
    int CriticalItemIndex(CriticalItemType type) const { return m_CriticalItemIndex.at(static_cast<int>(type)); }
    /// The element bound to an entry now, if any.
    Ref<RectTransform> ItemAt(int index) const;

    Vector2 defaultItemSize{100, 100};
    Ref<RectTransform> itemTemplate;
    ItemLayoutType layoutType = ItemLayoutType::Vertical;
    int poolSize = 10;

    void SetNormalizedPosition(int axis, float value) override;

protected:
    virtual void InternalScrollTo(int index);
    void SetContentPosition(Vector2 position) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct ScrollItemWithRect
    {
        Ref<RectTransform> item;
        Rect rect;
        bool rectDirty = true;
    };

    static constexpr int kPending = 1;
    static constexpr int kFull = 2;

    bool ScrollsVertically() const { return (static_cast<int>(layoutType) & flagScrollDirection) != 0; }
    void Request(int flags, bool immediately);
    Task<> UpdateAtEndOfFrame();
    void RunUpdate();
    void Initialize();
    Vector2 SizeOf(int index) const;
    void EnsureItemRect(int index);
    void Advance(Vector2& cursor, Vector2 size) const;
    void SetContentSize(Vector2 cursor, Vector2 size);
    Rect VisibleArea() const;
    bool IsSeen(int index);
    void ResetCriticalItems();
    void UpdateCriticalItems();
    bool CheckHide(CriticalItemType type);
    bool CheckShow(CriticalItemType type);
    void Show(int index);
    void Bind(int index);
    void Recycle(int index);
    Ref<RectTransform> TakeElement(int index);
    void GiveBack(const Ref<RectTransform>& element);
    int& Critical(CriticalItemType type) { return m_CriticalItemIndex.at(static_cast<int>(type)); }
    int Clamped(int index) const;

    UpdateFunc m_UpdateFunc;
    ItemSizeFunc m_ItemSizeFunc;
    ItemCountFunc m_ItemCountFunc;
    ItemGetFunc m_ItemGetFunc;
    ItemRecycleFunc m_ItemRecycleFunc;

    std::vector<ScrollItemWithRect> m_ManagedItems;
    int m_DataCount = 0;
    std::array<int, 4> m_CriticalItemIndex{-1, -1, 0, 0};
    Rect m_RefRect;
    Ref<Node> m_PoolHolder;
    std::vector<Ref<RectTransform>> m_Pool;
    bool m_Initialized = false;
    int m_WillUpdateData = 0;
};

} // namespace Q7::ScriptCore
