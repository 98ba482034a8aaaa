#include "game/hud/locator/UILocator.h"

#include "base/math/Bounds.h"
#include "base/math/Ray.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/hud/locator/LocatorKeepOut.h"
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
/// How far an arrow stands from a part of a HUD that it keeps clear of, in the windows' world.
constexpr float kClearance = 8;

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
    const Ref<Camera>& camera = CameraMgr::I().BindCamera();
    // Part by part, as the target stands now: one box around parts that lie apart met the view between them and kept
    // the arrow hidden while nothing of the target showed, and the parts of a target whose models came after the
    // arrow's start went uncounted. One switched off draws nothing: counted, a part of the target that no longer
    // showed kept the arrow hidden while all that showed of the target lay off the screen.
    m_TargetInView = UIHelper::IsVisibleFrom(Bounds(m_Target->Position(), Vector3::One), camera) ||
                     std::ranges::any_of(m_Target->GetComponentsInChildren<MeshRenderer>(),
                                         [&camera](const Ref<MeshRenderer>& renderer) {
                                             return renderer->IsActiveAndEnabled() &&
                                                    UIHelper::IsVisibleFrom(renderer->WorldBounds(), camera);
                                         });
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
    GiveWayToWidgets();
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
    // where a HUD button no longer stands, and one whose HUD changed, or it would stay over a button or an alert that
    // came under it and take its taps.
    const std::vector<Rect>& keptClear = LocatorKeepOut::Areas();
    if (GetNode()->ActiveSelf() && AngleBetween(m_LastDir, dir) <= kMinAngle &&
        m_PlacedAmong == BoxCollider2D::Changes() && m_PlacedClearOf == keptClear) {
        return;
    }
    m_PlacedClearOf = keptClear;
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
    const Vector2 from(origin.x, origin.y);
    const Vector2 towards(dir.x, dir.y);
    const std::optional<RaycastHit2D> hit =
        BoxCollider2D::Raycast(from, towards, kRayLength, static_cast<int>(Layers::Mask({"UI"})));
    std::optional<float> reach = hit ? std::optional(hit->Distance) : std::nullopt;
    if (const std::optional<float> clear = ReachClearOfTheHud(from, towards); clear && (!reach || *clear < *reach)) {
        reach = clear;
    }
    if (!reach) {
        SetActive(false);
        return;
    }
    const Ref<Node> node = GetNode();
    const Vector2 point = from + towards * *reach;
    node->SetPosition(Vector3(point.x, point.y, node->Position().z));
    node->SetLocalPosition(node->LocalPosition() - dir * Offset);
    m_LastDir = dir;
    SetActive(true);
}

std::optional<float> UILocatorComponent::ReachClearOfTheHud(Vector2 from, Vector2 towards) const
{
    if (m_PlacedClearOf.empty() || towards == Vector2::Zero) {
        return std::nullopt;
    }
    // The arrow's middle must stay out of each part grown by half the arrow, as it stands turned along the ray.
    const Vector2 half = HalfExtentAlong(towards) + Vector2::One * kClearance;
    std::optional<float> nearest;
    for (const Rect& area : m_PlacedClearOf) {
        const Bounds grown(Vector3(area.Center()), Vector3(area.Size() + half * 2, 1));
        const std::optional<float> enter = grown.IntersectRay(Ray(Vector3(from), Vector3(towards)));
        // A part over the middle of the screen has no side that the ray comes to: the arrow stands at the edge.
        if (enter && *enter >= 0 && (!nearest || *enter < *nearest)) {
            nearest = enter;
        }
    }
    // As far as a hit on the edges: the arrow stands `Offset` inside it.
    const Ref<Node> parent = GetNode()->Parent();
    const float inwards = parent ? parent->TransformVector(Vector3(Offset, 0, 0)).Magnitude() : Offset;
    if (!nearest || *nearest + inwards > kRayLength) {
        return std::nullopt;
    }
    return *nearest + inwards;
}

Vector2 UILocatorComponent::HalfExtentAlong(Vector2 towards) const
{
    const Ref<Node> shape = Cursor ? Cursor->GetNode() : GetNode();
    const RectTransform* const rect = RectTransform::Of(*shape);
    if (!rect) {
        return Vector2::Zero;
    }
    // The arrow's image lies along the ray, its length across the ray's way.
    const Vector3 scale = shape->LossyScale();
    const float along = rect->Size().x * std::abs(scale.x) / 2;
    const float across = rect->Size().y * std::abs(scale.y) / 2;
    return {along * std::abs(towards.x) + across * std::abs(towards.y),
            along * std::abs(towards.y) + across * std::abs(towards.x)};
}

void UILocatorComponent::GiveWayToWidgets()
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
