/*
 * Fills a small explanatory box and places it next to the thing it explains. TipsMgr writes the
 * request into a shared record and shows the window; OnRefresh reads that record, sets the texts
 * and ends with SetTipsPosition. The plain box and the asset box use the same view, and each hides
 * the parts it has no use for. Placement is worked out in the coordinates of the box's parent,
 * into which the target and the screen corners are both converted.
 */
#include "game/hud/tips/UITips.h"

#include "config/tables/assets.h"
#include "core/localization/LocalizationMgr.h"
#include "core/text/NumberFormat.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/workers/WorkerMgr.h"
#include "protocol/messages/asset.h"
#include "ui/root/UICamera.h"
#include "ui/utility/RectTransformExtensions.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {
namespace {

/// The horizontal centre of a rectangle whose pivot is at x.
float CentreX(float x, const RectTransform& rect)
{
    // For x 100 and width 40, pivot 0 gives 120 and pivot 1 gives 80. Any other pivot is taken as
    // the middle.
    const float width = rect.Size().x;
    if (rect.Pivot().x == 0) {
        return x + width / 2;
    }
    if (rect.Pivot().x == 1) {
        return x - width / 2;
    }
    return x;
}

float Bottom(float y, const RectTransform& rect)
{
    // For y 100 and height 40, pivot 0.5 gives 80 and pivot 1 gives 60. Any other pivot is taken
    // as the lower edge.
    const float height = rect.Size().y;
    if (rect.Pivot().y == 0.5f) {
        return y - height / 2;
    }
    if (rect.Pivot().y == 1) {
        return y - height;
    }
    return y;
}

float Top(float y, const RectTransform& rect)
{
    // The mirror of Bottom: for y 100 and height 40, pivot 0.5 gives 120 and pivot 0 gives 140.
    // Any other pivot is taken as the upper edge.
    const float height = rect.Size().y;
    if (rect.Pivot().y == 0.5f) {
        return y + height / 2;
    }
    if (rect.Pivot().y == 0) {
        return y + height;
    }
    return y;
}

} // namespace

UITips::UITips()
{
    SyncLoad = true;
}

void UITips::OnLoad()
{
    m_TipRootTran = V->GoWindowRoot->GetComponent<RectTransform>();
    m_canvasRectTransform = rectTransform;
    const Ref<Canvas> rootCanvas = V->GoAnchor->GetComponentInParent<Canvas>();
    m_RootCanvas = rootCanvas ? rootCanvas->GetNode()->GetComponent<RectTransform>() : rectTransform;
    // A virtual call, so the asset box hides its own set of parts instead of this one's.
    InitNodes();
}

void UITips::InitNodes()
{
    V->GoOwnText->SetActive(false);
    V->PropertyName->GetNode()->SetActive(false);
}

// Replaces the base version without calling it, so the name and the owned count stay visible here.
void UIItemTips::InitNodes()
{
    V->Title->GetNode()->SetActive(false);
}

void UITips::OnRefresh()
{
    const Ptr<UITipsData> data = InitData.As<UITipsData>();
    if (!data) {
        return;
    }
    V->Title->SetText(data->Title);
    V->Desc->SetText(data->Content);
    if (const Ref<RectTransform> body = V->GoBody->GetComponent<RectTransform>()) {
        UI::RectTransformExtensions::SetWidth(*body, data->Width);
    }
    // Comes last, because placement measures the box and needs the new text and width in it.
    SetTipsPosition(data->ParentTran);
}

void UIItemTips::OnRefresh()
{
    const Ptr<UIItemTipsData> data = InitData.As<UIItemTipsData>();
    if (!data) {
        return;
    }
    // A count of 0 or more is shown as given. Below 0 it is looked up: workers are counted by
    // WorkerMgr, other assets come from the player's holdings, and an asset with no holding shows
    // 0.
    std::int64_t owned = data->OwnCount;
    if (owned < 0 && data->ItemCfgId == AssetConfigDef::ItemAddWorkerCfgId) {
        owned = Worker::WorkerMgr::I().GetAllWorkerNum();
    } else if (owned < 0) {
        const Ptr<cspb::Asset> holding = PlayerAssetMgr::I().GetPlayerAsset(data->ItemCfgId);
        owned = holding ? holding->val : 0;
    }
    V->LabOwn->SetText(LocalizationMgr::Get("LC_MENU_rss_owned") + " " + QEL::Common::FormatNumberThousands(owned));
    // An id without a config row leaves name and description empty, which also clears the texts of
    // the asset shown before.
    const auto [row, type] = ConfigUtil::GetAssetConfig(data->ItemCfgId);
    V->PropertyName->SetText(row ? LocalizationMgr::ToLocalization(row->ShowName) : std::string());
    V->Desc->SetText(row ? LocalizationMgr::ToLocalization(row->ShowDesc) : std::string());
    SetTipsPosition(data->ParentTran);
}

void UITips::SetTipsPosition(const Ref<RectTransform>& target)
{
    const Ref<Camera> camera = UI::UICamera::Instance();
    const Ref<Node> parent = m_TipRootTran ? m_TipRootTran->GetNode()->Parent() : nullptr;
    const Ref<RectTransform> parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!target || !camera || !parentRect || !m_canvasRectTransform) {
        return;
    }
    // An inactive box has no layout to measure.
    V->GoWindowRoot->SetActive(true);
    // The texts have just changed, so the layout is rebuilt at once; the size read next would
    // otherwise be that of the old content.
    LayoutRebuilder::RebuildNow(*m_TipRootTran);
    const Vector2 size = m_TipRootTran->Size();

    const Vector3 local = parent->InverseTransformPoint(target->GetNode()->Position());
    const float cx = CentreX(local.x, *target);

    // Converts a screen pixel to the parent's space, so the box's edges can be compared with the
    // screen's directly.
    const auto screenCorner = [&](Vector2 screen) {
        const Vector3 world = m_canvasRectTransform->ScreenToWorld(screen, camera.Get()).value_or(Vector3::Zero);
        const Vector3 inParent = parent->InverseTransformPoint(world);
        return Vector2(inParent.x, inParent.y);
    };
    m_screenLowerLeft = screenCorner(Vector2::Zero);
    m_screenUpperRight =
        screenCorner(Vector2(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())));

    float x = cx;
    // Moves the box right until its edge is m_const_offset inside the screen. With the screen edge
    // at -500, a width of 400 and a centre at -400, the box would reach -600; x becomes -280 and
    // the edge -480.
    if (cx - size.x / 2 < m_screenLowerLeft.x) {
        x = cx + (m_screenLowerLeft.x - (cx - size.x / 2) + m_const_offset);
    }
    // The same for the right edge, using the x already corrected. Coming second, it wins when the
    // box is too wide for both.
    if (x + size.x / 2 > m_screenUpperRight.x) {
        x -= x + size.x / 2 - m_screenUpperRight.x + m_const_offset;
    }

    // The gap of m_anchorHeight leaves room for the arrow. For a target centred at 0 with height
    // 40, the box's top is at -37; a box 100 high then reaches -137 and is centred at -87, which
    // takes its pivot to be in the middle.
    const float belowTop = Bottom(local.y, *target) - m_anchorHeight;
    const bool below = belowTop - size.y >= m_screenLowerLeft.y;
    float y = belowTop - size.y / 2;
    float arrowY = belowTop;
    if (!below) {
        const float r = Top(local.y, *target) + m_anchorHeight;
        arrowY = r;
        y = r + size.y > m_screenUpperRight.y ? local.y - (r + size.y - m_screenUpperRight.y + m_const_offset)
                                              : r + size.y / 2;
    }
    m_TipRootTran->GetNode()->SetLocalPosition(Vector3(x, y, local.z));

    const Ref<RectTransform> arrow = V->GoAnchor->GetComponent<RectTransform>();
    if (!arrow) {
        return;
    }
    // The arrow hangs on the edge that faces the target: the top when the box is below, the bottom
    // when it is above. Anchors and pivot are set first, since the anchored position below is
    // measured from them.
    arrow->SetAnchors(Vector2(0.5f, below ? 1.0f : 0.0f), Vector2(0.5f, below ? 1.0f : 0.0f));
    arrow->SetPivot(Vector2(0.5f, below ? 0.0f : 1.0f));
    // Uses the target's centre rather than the box's x, so the arrow still points at the target
    // after the box was pushed sideways. The next step keeps this x and replaces only the height
    // with a fixed offset from the edge.
    arrow->GetNode()->SetPosition(parent->TransformPoint(Vector3(cx, arrowY, 0)));
    arrow->SetAnchoredPosition(
        Vector2(arrow->AnchoredPosition().x, below ? m_anchorOffset_Top : m_anchorOffset_Bottom));
    // Above the target the arrow is turned by half a turn so that it points down.
    arrow->GetNode()->SetLocalScale(below ? Vector3::One : Vector3(-1, -1, 1));
    if (const Ref<QELImage> image = arrow->GetNode()->GetComponent<QELImage>()) {
        image->SetNativeSize();
    }
    V->GoWindowRoot->SetActive(true);
}

void TipsMgr::ShowTips(const std::string& title, const std::string& content, const Ref<RectTransform>& parent,
                       float width)
{
    if (!m_TipsData) {
        m_TipsData = New<UITipsData>();
    }
    // Every field is written on each call, so nothing of the previous tip is left in the reused
    // record.
    m_TipsData->Title = title;
    m_TipsData->Content = content;
    m_TipsData->ParentTran = parent;
    m_TipsData->Width = width;
    UI::WndMgr::Show<UITips>(m_TipsData);
}

void TipsMgr::ShowItemTips(std::int64_t cfgId, const Ref<RectTransform>& parent, std::int64_t ownCount)
{
    if (!m_ItemTipsData) {
        m_ItemTipsData = New<UIItemTipsData>();
    }
    // The asset box has a record of its own, so it does not disturb that of the plain box. A
    // negative ownCount passes through unchanged and is resolved when the box refreshes.
    m_ItemTipsData->ItemCfgId = cfgId;
    m_ItemTipsData->OwnCount = ownCount;
    m_ItemTipsData->ParentTran = parent;
    UI::WndMgr::Show<UIItemTips>(m_ItemTipsData);
}

} // namespace Q7::ScriptGame
