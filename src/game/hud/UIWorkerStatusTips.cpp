/*
 * Fills a small window with one line for each condition that affects at least one worker, and
 * places it by the HUD's worker counters. Each refresh positions the window, fills the lines and
 * then sets the height. SetWndHeight relies on the line count that SetAbnormalInfo leaves behind,
 * so those two must keep their order.
 */
#include "game/hud/UIWorkerStatusTips.h"

#include "core/localization/LocalizationMgr.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/hud/HudMgr.h"
#include "game/hud/UIHud.h"
#include "game/hud/UIHudWorkerContainer.h"
#include "ui/root/UICamera.h"
#include "ui/utility/RectTransformExtensions.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {

UIWorkerStatusTips::UIWorkerStatusTips()
{
    SyncLoad = true;
}

void UIWorkerStatusTips::OnLoad()
{
    const auto close = [] { UI::WndMgr::Hide<UIWorkerStatusTips>(); };
    V->OnHungryGotoClick = {this, close};
    V->OnSickGotoClick = {this, close};
    V->OnHomelessGotoClick = {this, close};
}

void UIWorkerStatusTips::OnRefresh()
{
    SetTipsPos();
    SetAbnormalInfo();
    SetWndHeight();
}

void UIWorkerStatusTips::OnDestroyed()
{
    if (V) {
        V->OnHungryGotoClick = {};
        V->OnSickGotoClick = {};
        V->OnHomelessGotoClick = {};
    }
}

// Reaches the status node through the HUD's worker panel. If the HUD, the panel, its view, the
// rectangle or the camera is missing, the window stays where it was.
void UIWorkerStatusTips::SetTipsPos()
{
    const Ptr<UIHud>& hud = HudMgr::I().Hud();
    const Ptr<UIHudWorkerContainer> panel =
        hud ? hud->ContainerData<UIHudWorkerContainer>().Ctrl.As<UIHudWorkerContainer>() : nullptr;
    const Ref<Node> status = panel && panel->V ? Ref<Node>(panel->V->GoWorkerStatus) : nullptr;
    const Ref<Camera> camera = UI::UICamera::Instance();
    const Ref<RectTransform> rect = status ? status->GetComponent<RectTransform>() : nullptr;
    if (!rect || !camera) {
        return;
    }
    const Vector3 screen = camera->WorldToScreenPoint(status->Position());
    // For a rectangle of 200 by 60 the local offset below is (100, 60): half the width to the
    // right and the full height up from the node's origin.
    const Vector2 size = rect->Size();
    // The offset is in the rectangle's own units, which are screen pixels only on a screen of the design's size.
    const Vector3 corner = camera->WorldToScreenPoint(status->TransformPoint(Vector3(0.5f * size.x, size.y, 0)));
    // Depth comes from the node itself and x and y from the corner, so the window lands at the
    // node's distance from the camera.
    V->GoWindowRoot->SetPosition(camera->ScreenToWorldPoint(Vector3(corner.x, corner.y, screen.z)));
}

void UIWorkerStatusTips::SetAbnormalInfo()
{
    // The helper below only adds to the count, so without this reset a second refresh with two
    // lines would reach 4.
    m_AbnormalInfoCount = 0;
    const auto line = [this](const Ref<Node>& node, const Ref<QELText>& text, std::int32_t count, const char* key) {
        node->SetActive(count >= 1);
        if (count >= 1) {
            text->SetText(LocalizationMgr::Format(key, count));
            ++m_AbnormalInfoCount;
        }
    };
    // With 3 hungry, 0 sick and 1 homeless, the first and last lines show and the count ends at 2,
    // which gives a height of 294.
    line(V->GoHungryTips, V->HungryTips, UIHudWorkerContainer::HungryWorkers(), "LC_MENU_hunger_status_desc");
    line(V->GoSickTips, V->SickTips, UIHudWorkerContainer::SickWorkers(), "LC_MENU_sickness_status_desc");
    line(V->GoHomelessTips, V->HomelessTips, UIHudWorkerContainer::HomelessWorkers(), "LC_MENU_homeless_status_desc");
}

void UIWorkerStatusTips::SetWndHeight()
{
    const auto found = m_TipsHeight.find(m_AbnormalInfoCount);
    // A count without an entry, such as 0, takes the same height as two lines.
    const float height = found == m_TipsHeight.end() ? 294 : found->second;
    if (const Ref<RectTransform> rect = V->GoWindowRoot->GetComponent<RectTransform>()) {
        UI::RectTransformExtensions::SetHeight(*rect, height);
    }
}

} // namespace Q7::ScriptGame
