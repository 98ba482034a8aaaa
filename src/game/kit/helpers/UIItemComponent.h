#pragma once

#include "base/math/Vector2.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"
#include "ui/pointer/PointerHandler.h"

#include <cstdint>

namespace QEL {
class EventTriggerListener;
class ScrollRectFilter;
} // namespace QEL

namespace QEL::UI {
class QELImage;
class QELText;
} // namespace QEL::UI

namespace engine {
class RectTransform;
} // namespace engine

namespace Q7::ScriptGame {

/// The cell of an item in rewards, costs and lists: icon, quality frame, subtitle and count. Main thread only.
class UIItemComponent final : public Component
{
public:
    static constexpr std::int32_t m_DefaultWorkerHeadDisplayKey = 1511000235;

    static void RegisterType();

    /// An asset by config id; a count below 1 shows no count.
    void SetItem(std::int64_t itemId, std::int64_t rewardCount, const Ref<ScrollRectFilter>& scrollRectFilter = {},
                 bool isAsyncLoad = true);
    /// A kind of worker as a card.
    void SetWorkerByCfgId(std::int64_t workerCfgId, std::int64_t count,
                          const Ref<ScrollRectFilter>& scrollRectFilter = {},
                          int headDisplayKey = m_DefaultWorkerHeadDisplayKey);
    /// One worker of the city: its quality frame and head; a count below 1 shows no count.
    void SetWorker(std::int64_t workerId, std::int64_t count, const Ref<ScrollRectFilter>& scrollRectFilter = {});
    /// Back to the cell's first layout, then scaled.
    void SetItemSize(float itemScale, bool isAutoFixIconSize = true, bool isAutoFixIconToNativeSize = true,
                     bool isAutoFixIconToItemSize = false);
    /// Adds one more handler for taps on the quality frame.
    void SetItemClickCallBack(PointerHandler callBack);

    std::int64_t CurItemCfgId() const { return m_ItemCfgId; }
    std::int64_t OwnCount() const { return m_ownCount; }

    Ref<QELImage> m_QualityBg;
    Ref<QELImage> m_Icon;
    Ref<QELImage> m_MagnitudeBg;
    Ref<QELText> m_Magnitude;
    Ref<QELText> m_Count;
    Ref<EventTriggerListener> m_EventTriggerListener;
    float m_IconScale = 0.65f;
    bool m_IsShowItemTips = true;

protected:
    void OnEnable() override;

private:
    void Prepare(const Ref<ScrollRectFilter>& scrollRectFilter);
    void ShowCount(std::int64_t count);
    void HideSubtitle();
    static void FitImage(const Ref<QELImage>& image);

    Ref<engine::RectTransform> rect;
    Ref<ScrollRectFilter> m_ScrollRectFilter;
    std::int64_t m_ItemCfgId = 0;
    std::int64_t m_ownCount = 0;
    std::int64_t m_workerId = 0;
    std::int64_t m_workerCfgId = 0;
    bool m_AutoFixIconSize = false;
    bool m_AutoFixIconToNativeSize = false;
    bool m_AutoFixIconToItemSize = false;
    float m_ItemSizeRatio = 1;
    float m_IconSizeRatio = 1;
    bool m_ClickReady = false;
};

} // namespace Q7::ScriptGame
