/*
 * Fills one cell with an item or a worker and lays it out at a chosen scale. The Set methods for
 * items and workers go through Prepare, record the ids for later queries and taps, and then fill
 * frame, icon, subtitle and count, clearing what the last content left in the subtitle. OnEnable
 * attaches the tap that opens tips for the id current at that moment. SetItemSize measures the
 * sprites in place, so it belongs after the content is set.
 */
#include "game/kit/helpers/UIItemComponent.h"

#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/common.h"
#include "config/tables/workers.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "core/text/NumberFormat.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/hud/tips/UITips.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/helpers/UIHelperEx.h"
#include "game/workers/WorkerMgr.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

#include <algorithm>

namespace Q7::ScriptGame {

namespace {

// Unscaled size of the whole cell, also taken as the frame's size when the cell has no quality
// frame.
constexpr Vector2 kCellSize{145, 144};
constexpr Vector2 kBlankImageSize{120, 120};
constexpr float kSmallIcon = 0.95f;

Ref<RectTransform> RectOf(const Ref<Component>& component)
{
    return component ? component->GetNode()->GetComponent<RectTransform>() : Ref<RectTransform>();
}

// Axis 0 is the width and axis 1 the height.
void SetSize(const Ref<RectTransform>& rect, Vector2 size)
{
    if (rect) {
        rect->SetSize(0, size.x);
        rect->SetSize(1, size.y);
    }
}

void Scale(const Ref<RectTransform>& rect, float scale)
{
    if (rect) {
        SetSize(rect, rect->Size() * scale);
    }
}

} // namespace

// The strings are the names reflection knows the fields by, and they lack the m_ prefix, so
// renaming a member must not change them by accident.
void UIItemComponent::RegisterType()
{
    Reflect<UIItemComponent, Component>("UIItemComponent")
        .Field("QualityBg", &UIItemComponent::m_QualityBg)
        .Field("Icon", &UIItemComponent::m_Icon)
        .Field("MagnitudeBg", &UIItemComponent::m_MagnitudeBg)
        .Field("Magnitude", &UIItemComponent::m_Magnitude)
        .Field("Count", &UIItemComponent::m_Count)
        .Field("EventTriggerListener", &UIItemComponent::m_EventTriggerListener)
        .Field("IconScale", &UIItemComponent::m_IconScale)
        .Field("IsShowItemTips", &UIItemComponent::m_IsShowItemTips);
}

void UIItemComponent::OnEnable()
{
    // Enabling can happen many times, and the flag keeps the tips handler from being added again.
    // It stays false while there is no listener, so a later enabling can still attach it.
    if (m_ClickReady || !m_EventTriggerListener) {
        return;
    }
    m_ClickReady = true;
    m_EventTriggerListener->AddListener(EventTriggerType::Click, PointerHandler(this, [this] {
                                            // Both members are read at the tap, not when the
                                            // handler is added, so a reused cell opens the tips of
                                            // its present content.
                                            if (m_IsShowItemTips) {
                                                TipsMgr::I().ShowItemTips(m_ItemCfgId,
                                                                          GetNode()->GetComponent<RectTransform>(), -1);
                                            }
                                        }));
}

void UIItemComponent::Prepare(const Ref<ScrollRectFilter>& scrollRectFilter)
{
    if (!rect) {
        rect = GetNode()->GetComponent<RectTransform>();
    }
    m_ScrollRectFilter = scrollRectFilter;
    // A null filter is stored in the cell, but the listener keeps the one it was given before.
    if (m_ScrollRectFilter && m_EventTriggerListener) {
        m_EventTriggerListener->SRFilter = m_ScrollRectFilter;
    }
}

void UIItemComponent::ShowCount(std::int64_t count)
{
    // The raw count is kept even when the label stays blank: for 0 the text is empty and OwnCount
    // answers 0.
    m_ownCount = count;
    if (m_Count) {
        m_Count->SetText(count < 1 ? "" : Common::FormatNumberThousands(count));
    }
}

void UIItemComponent::HideSubtitle()
{
    if (m_MagnitudeBg) {
        m_MagnitudeBg->GetNode()->SetActive(false);
    }
    if (m_Magnitude) {
        m_Magnitude->SetText("");
    }
}

// An id without a config row is logged. The count and CurItemCfgId still take the new values,
// while frame, icon and subtitle stay as they were.
void UIItemComponent::SetItem(std::int64_t itemId, std::int64_t rewardCount,
                              const Ref<ScrollRectFilter>& scrollRectFilter, bool isAsyncLoad)
{
    Prepare(scrollRectFilter);
    m_ItemCfgId = itemId;
    const auto [row, type] = ConfigUtil::GetAssetConfig(itemId);
    if (row) {
        UIHelperEx::SetQuality(m_QualityBg, row->Quality, true, true);
        if (m_Icon) {
            ResourceMgr::LoadImage(m_Icon, ToDisplayKeyAssetPath(row->Displaykey, DisplayKeyType::Icon), isAsyncLoad);
        }
        // Only rows of type Item have a subtitle, so the type is tested before the cast; other
        // assets end up with the subtitle hidden.
        const Ptr<XCfg::Item> item = type == AssetConfigType::Item ? row.As<XCfg::Item>() : nullptr;
        const std::string subtitle = item ? LocalizationMgr::ToLocalization(item->SubTitle) : std::string();
        if (subtitle.empty()) {
            HideSubtitle();
        } else {
            if (m_MagnitudeBg) {
                m_MagnitudeBg->GetNode()->SetActive(true);
            }
            if (m_Magnitude) {
                m_Magnitude->SetText(subtitle);
            }
        }
    } else {
        D::Error("SetItem itemId:{0} is not exist", itemId);
    }
    ShowCount(rewardCount);
}

void UIItemComponent::SetWorkerByCfgId(std::int64_t workerCfgId, std::int64_t count,
                                       const Ref<ScrollRectFilter>& scrollRectFilter, int headDisplayKey)
{
    Prepare(scrollRectFilter);
    m_workerCfgId = workerCfgId;
    // Taps open tips by this id, so a worker cell uses the shared asset id for workers instead of
    // keeping the id of an earlier item.
    m_ItemCfgId = AssetConfigDef::ItemAddWorkerCfgId;
    HideSubtitle();
    const Ptr<XCfg::Worker> worker = XCfg::Worker::I().Get(static_cast<std::int32_t>(workerCfgId));
    UIHelperEx::SetQuality(m_QualityBg, worker ? worker->Quality : XCfg::CommonQuality::I().Common(), true, true);
    ShowCount(count);
    if (m_Icon) {
        ResourceMgr::LoadSprite(ToDisplayKeyAssetPath(headDisplayKey, DisplayKeyType::Icon),
                                {this, [this](Ptr<Sprite> sprite) {
                                     // The native size is that of the sprite, so it can be taken
                                     // only after the sprite has arrived and been set.
                                     m_Icon->SetSprite(std::move(sprite));
                                     m_Icon->SetNativeSize();
                                 }});
    }
}

void UIItemComponent::SetWorker(std::int64_t workerId, std::int64_t count,
                                const Ref<ScrollRectFilter>& scrollRectFilter)
{
    Prepare(scrollRectFilter);
    const Worker::WorkerMgr& workers = Worker::WorkerMgr::I();
    m_workerId = workerId;
    m_ItemCfgId = AssetConfigDef::ItemAddWorkerCfgId;
    HideSubtitle();
    // Goes from the worker's id to its config id and then to the row; without a row the quality is
    // the Common constant.
    const Ptr<XCfg::Worker> worker = Cfg::RowOrNone<XCfg::Worker>(workers.GetWorkerCfgId(workerId));
    UIHelperEx::SetQuality(m_QualityBg, worker ? worker->Quality : XCfg::CommonQuality::I().Common(), true, true);
    ShowCount(count);
    if (m_Icon) {
        m_Icon->SetSprite(workers.GetWorkerHeadIcon(workerId));
        m_Icon->SetNativeSize();
    }
}

// Falls back to a listener on the quality frame and keeps it, so a later OnEnable adds the tips
// handler there too. The callback joins that handler rather than replacing it; clear
// m_IsShowItemTips to have the callback alone. With no listener to be found, the callback is
// dropped.
void UIItemComponent::SetItemClickCallBack(PointerHandler callBack)
{
    if (!m_EventTriggerListener && m_QualityBg) {
        m_EventTriggerListener = m_QualityBg->GetNode()->GetComponent<EventTriggerListener>();
    }
    if (m_EventTriggerListener) {
        m_EventTriggerListener->AddListener(EventTriggerType::Click, std::move(callBack));
    }
}

void UIItemComponent::FitImage(const Ref<QELImage>& image)
{
    const Ref<RectTransform> imageRect = RectOf(image);
    if (!imageRect) {
        return;
    }
    const Ptr<Sprite>& sprite = image->GetSprite();
    if (!sprite) {
        SetSize(imageRect, kBlankImageSize);
        return;
    }
    // Anchors drawn together to one point make the size independent of the parent's; stretched
    // anchors would add to it.
    imageRect->SetAnchorMax(imageRect->AnchorMin());
    // A sprite of 240 by 240 pixels at 2 pixels per unit becomes 120 by 120.
    SetSize(imageRect, sprite->Size() / sprite->PixelsPerUnit);
    image->SetAllDirty();
}

// Everything returns to its base size before it is scaled, so calls do not build up: 0.5 twice
// gives half size, not a quarter. An image that has no sprite yet is laid out at 120 by 120 and is
// not refitted when the sprite comes.
void UIItemComponent::SetItemSize(float itemScale, bool isAutoFixIconSize, bool isAutoFixIconToNativeSize,
                                  bool isAutoFixIconToItemSize)
{
    if (!rect) {
        rect = GetNode()->GetComponent<RectTransform>();
    }
    SetSize(rect, kCellSize);
    for (const Ref<QELImage>& image : {m_QualityBg, m_Icon, m_MagnitudeBg}) {
        if (image) {
            FitImage(image);
        }
    }
    if (const Ref<RectTransform> magnitude = RectOf(m_Magnitude)) {
        m_Magnitude->SetFontSize(28);
        magnitude->SetAnchoredPosition({0, 0});
        SetSize(magnitude, {160, 38});
    }
    if (const Ref<RectTransform> count = RectOf(m_Count)) {
        count->SetAnchoredPosition({-12.8f, 9.2f});
        SetSize(count, {125, 48});
        m_Count->SetFontSize(36);
    }

    m_AutoFixIconSize = isAutoFixIconSize;
    m_AutoFixIconToNativeSize = isAutoFixIconToNativeSize;
    m_AutoFixIconToItemSize = isAutoFixIconToItemSize;
    m_ItemSizeRatio = itemScale;
    m_IconSizeRatio = m_IconScale;

    const Ref<RectTransform> icon = RectOf(m_Icon);
    const Ref<RectTransform> frame = RectOf(m_QualityBg);
    if (icon) {
        // Read while the frame is still unscaled. The icon takes the item scale in this block, so
        // it must not be scaled again below.
        const Vector2 frameSize = frame ? frame->Size() : kCellSize;
        const Vector2 iconSize = icon->Size();
        const bool small =
            m_AutoFixIconSize && iconSize.x < kSmallIcon * frameSize.x && iconSize.y < kSmallIcon * frameSize.y;
        // In a 145 by 144 frame a 200 by 200 icon is not small and gets 0.65, so 130 by 130. A 100
        // by 80 icon keeps its size with the native flag, which wins over the item-size flag. With
        // the latter alone it grows by min(1.3775, 1.71) to 137.75 by 110.2.
        float ratio = m_IconScale;
        if (small && m_AutoFixIconToNativeSize) {
            ratio = 1;
        } else if (small && m_AutoFixIconToItemSize && iconSize.x > 0 && iconSize.y > 0) {
            ratio = std::min(kSmallIcon * frameSize.x / iconSize.x, kSmallIcon * frameSize.y / iconSize.y);
        }
        SetSize(icon, iconSize * (ratio * m_ItemSizeRatio));
    }

    Scale(rect, itemScale);
    Scale(frame, itemScale);
    Scale(RectOf(m_MagnitudeBg), itemScale);
    if (const Ref<RectTransform> magnitude = RectOf(m_Magnitude)) {
        Scale(magnitude, itemScale);
        if (const Ref<RectTransform> count = RectOf(m_Count)) {
            count->SetAnchoredPosition(count->AnchoredPosition() * itemScale);
        }
        // The cast drops the fraction: 28 at 0.7 gives 19. As the font is reset to 28 on each
        // call, the loss does not add up.
        m_Magnitude->SetFontSize(static_cast<int>(static_cast<float>(m_Magnitude->FontSize()) * itemScale));
    }
    if (const Ref<RectTransform> count = RectOf(m_Count)) {
        Scale(count, itemScale);
        m_Count->SetFontSize(static_cast<int>(static_cast<float>(m_Count->FontSize()) * itemScale));
    }
}

} // namespace Q7::ScriptGame
