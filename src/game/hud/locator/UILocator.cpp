#include "game/hud/locator/UILocator.h"

#include "base/math/Bounds.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "game/kit/widget/MenuClearance.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/UnifyWidgetRoot.h"
#include "script/camera/CameraMgr.h"
#include "ui/UIHelper.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/root/UICamera.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Q7::ScriptGame {
namespace {

constexpr float kMinAngle = 0.2f;
constexpr float kRayLength = 512;

float AngleBetween(Vector3 a, Vector3 b)
{
    const float lengths = a.Magnitude() * b.Magnitude();
    if (lengths < 1e-15f) {
        return 0;
    }
    const float cosine = std::clamp(Vector3::Dot(a, b) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 180 / std::numbers::pi_v<float>;
}

} // namespace

void UILocatorComponent::RegisterType()
{
    Reflect<UILocatorComponent, Component>("UILocatorComponent")
        .Field("Offset", &UILocatorComponent::Offset)
        .Field("TextUpdateIntervalMs", &UILocatorComponent::TextUpdateIntervalMs)
        .Field("Text", &UILocatorComponent::Text)
        .Field("Icon", &UILocatorComponent::Icon)
        .Field("Cursor", &UILocatorComponent::Cursor)
        .Field("ShowOnlyTargetActive", &UILocatorComponent::ShowOnlyTargetActive);
}

void UILocatorComponent::EnableLocator(const Ref<Node>& target, int displayKey)
{
    if (m_Running) {
        return;
    }
    m_Running = true;
    m_Target = target;
    if (Icon) {
        ResourceMgr::LoadImage(Icon, ToDisplayKeyAssetPath(displayKey, DisplayKeyType::Icon), false);
    }
    m_LastDir = Vector3::Forward;
    m_Renderers = target ? target->GetComponentsInChildren<MeshRenderer>(true) : std::vector<Ref<MeshRenderer>>{};
    if (!m_ListenerAdded && Cursor) {
        m_ListenerAdded = true;
        UIWnd::AddListener(EventTriggerType::Click, Cursor->GetNode(),
                           PointerHandler(this, &UILocatorComponent::OnCursorClick));
    }
    FrameUpdateRegistry::I().RegisterLateUpdate(this, &UILocatorComponent::UpdateLocator);
    // Placed before it shows: switched on as it stands, a new arrow would show for a frame in the middle of the screen
    // and a reused one where it pointed last, each taking the taps there.
    UpdateLocator(0);
}

void UILocatorComponent::DisableLocator()
{
    if (!m_Running) {
        return;
    }
    FrameUpdateRegistry::I().UnregisterLateUpdate(this);
    MenuClearance::GiveWay(*GetNode(), false);
    GetNode()->SetActive(false);
    m_Target = nullptr;
    m_Running = false;
}

void UILocatorComponent::SetActive(bool active)
{
    if (GetNode()->ActiveSelf() != active) {
        GetNode()->SetActive(active);
    }
}

bool UILocatorComponent::CheckActive()
{
    if (ShowOnlyTargetActive && !m_Target->ActiveInHierarchy()) {
        return false;
    }
    Bounds bounds(m_Target->Position(), Vector3::One);
    for (const Ref<MeshRenderer>& renderer : m_Renderers) {
        if (renderer) {
            bounds.Encapsulate(renderer->WorldBounds());
        }
    }
    m_TargetInView = UIHelper::IsVisibleFrom(bounds, CameraMgr::I().BindCamera());
    return !m_TargetInView;
}

void UILocatorComponent::UpdateLocator(float /*deltaTime*/)
{
    if (!m_Target) {
        DisableLocator();
        return;
    }
    if (!CheckActive()) {
        SetActive(false);
        return;
    }
    PointAtTarget();
    GiveWayToMenus();
}

void UILocatorComponent::PointAtTarget()
{
    const Ref<Camera>& camera = CameraMgr::I().BindCamera();
    if (!camera) {
        return;
    }
    const Vector3 target = camera->WorldToScreenPoint(m_Target->Position());
    const Vector3 centre = camera->WorldToScreenPoint(CameraMgr::I().GetLookAtPos(0));
    const float side = target.z >= 0 ? 1.0f : -1.0f;
    Vector3 dir(target.x * side - centre.x, target.y * side - centre.y, 0);
    // A hidden arrow is placed afresh: a target that left the view the way it came kept its arrow hidden, the target
    // off screen, until the direction changed. So is one whose ray meets boxes that moved since, or it would stay
    // where a HUD button no longer stands.
    if (GetNode()->ActiveSelf() && AngleBetween(m_LastDir, dir) <= kMinAngle &&
        m_PlacedAmong == BoxCollider2D::Changes()) {
        return;
    }
    dir = dir.Magnitude() > 1e-5f ? dir.Normalized() : Vector3::Zero;
    UpdateCursor(dir);
}

void UILocatorComponent::UpdateCursor(Vector3 dir)
{
    if (Cursor) {
        const float degrees = std::atan2(-dir.y, -dir.x) * 180 / std::numbers::pi_v<float>;
        Cursor->GetNode()->SetRotation(Quaternion::Euler(0, 0, degrees));
    }
    const Ref<Camera> uiCamera = UI::UICamera::Instance();
    if (!uiCamera) {
        return;
    }
    const Vector3 origin = uiCamera->ScreenToWorldPoint(
        Vector3(static_cast<float>(uiCamera->PixelWidth() / 2), static_cast<float>(uiCamera->PixelHeight() / 2), 0));
    m_PlacedAmong = BoxCollider2D::Changes();
    const std::optional<RaycastHit2D> hit = BoxCollider2D::Raycast(Vector2(origin.x, origin.y), Vector2(dir.x, dir.y),
                                                                   kRayLength, static_cast<int>(Layers::Mask({"UI"})));
    if (!hit) {
        SetActive(false);
        return;
    }
    const Ref<Node> node = GetNode();
    node->SetPosition(Vector3(hit->Point.x, hit->Point.y, node->Position().z));
    node->SetLocalPosition(node->LocalPosition() - dir * Offset);
    m_LastDir = dir;
    SetActive(true);
}

void UILocatorComponent::GiveWayToMenus()
{
    const Ptr<UnifyWidgetRoot>& widgets = UnifyWidgetMgr::I().Driver();
    const bool crowds = widgets && Cursor && GetNode()->ActiveSelf() && widgets->Clearance().Crowds(*Cursor->GetNode());
    MenuClearance::GiveWay(*GetNode(), crowds);
}

void UILocatorComponent::OnCursorClick()
{
    if (!m_Target) {
        return;
    }
    CameraMgr& cameras = CameraMgr::I();
    const CameraModeType mode = cameras.CurrentModeType();
    cameras.SwitchStartFocusOnByPos(m_Target->Position(), CameraMgr::kDefault);
    cameras.OnFinishedSwitch(mode);
}

UILocator::UILocator()
{
    SyncLoad = true;
}

void UILocator::OnLoad()
{
    V->GoLocator->SetActive(false);
    m_Locators.clear();
}

Ref<UILocatorComponent> UILocator::StartLocator(const Ref<Node>& target, int displayKey)
{
    Ptr<UILocator> window = UI::WndMgr::Get<UILocator>();
    if (!window) {
        window = UI::WndMgr::Show<UILocator>();
    }
    return window && window->V ? window->DoStartLocator(target, displayKey) : nullptr;
}

Ref<UILocatorComponent> UILocator::DoStartLocator(const Ref<Node>& target, int displayKey)
{
    Ref<UILocatorComponent> locator;
    for (const Ref<UILocatorComponent>& candidate : m_Locators) {
        if (candidate && !candidate->Running()) {
            locator = candidate;
            break;
        }
    }
    if (!locator) {
        // It stays off, as its original, until it is placed.
        const Ref<Node> copy = UIHelper::Clone(V->GoLocator);
        locator = copy->GetComponent<UILocatorComponent>();
        if (!locator) {
            return nullptr;
        }
        m_Locators.push_back(locator);
    }
    locator->EnableLocator(target, displayKey);
    return locator;
}

void UILocator::EndLocator(const Ref<UILocatorComponent>& locator)
{
    if (locator && UI::WndMgr::Get<UILocator>()) {
        locator->DisableLocator();
    }
}

void UILocator::DoEndLocator(const Ref<UILocatorComponent>& locator)
{
    if (locator) {
        locator->DisableLocator();
    }
}

} // namespace Q7::ScriptGame
