/*
 * Keeps two canvases for widgets, one in world space and one drawn through the UI camera, and
 * moves the shown views on them each late frame. Positions, follow targets and surround centres
 * are held by node address; immediate placement and the late tick both read them through
 * GetFinalPosByView, so the two agree. A hidden view keeps its entries, but the late tick passes
 * it over until AddShown lists it. Init has to run before views are put on the canvases.
 */
#include "game/kit/widget/UnifyWidgetRoot.h"

#include "base/math/Curve.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/render/Camera.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/CanvasRaycaster.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/kit/widget/ScreenProjector.h"
#include "game/kit/widget/WidgetCamera.h"
#include "script/settings/ClientConfig.h"
#include "ui/root/UICamera.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame {

namespace {

// One canvas unit becomes a hundredth of a world unit: a view 200 units wide spans 2 in the world.
constexpr float kWorldSpaceScale = 0.01f;

bool Holds(const std::vector<Ref<Node>>& list, const Ref<Node>& go)
{
    return std::ranges::find(list, go) != list.end();
}

void Drop(std::vector<Ref<Node>>& list, const Ref<Node>& go)
{
    std::erase(list, go);
}

} // namespace

void UnifyWidgetRoot::Init()
{
    m_Root = Node::Create("UnifyWidgetRoot");
    SceneManager::KeepAcrossLoads(m_Root);

    m_WorldSpaceRoot = Node::Create("WorldSpace", m_Root);
    m_WorldSpaceCanvas = m_WorldSpaceRoot->AddComponent<Canvas>();
    m_WorldSpaceCanvas->SetMode(CanvasMode::WorldSpace);
    // A bubble over a building is a sign for the player: a nearer model, a lighthouse before a cabin, hides none of it.
    m_WorldSpaceCanvas->SetDrawsOverScene(true);
    m_WorldSpaceRoot->AddComponent<CanvasRaycaster>();

    m_UIRoot = New<UIWidgetsRootView>();
    m_UIRoot->Load();
    if (m_UIRoot->Canvas) {
        m_UIRoot->Canvas->SetMode(CanvasMode::ScreenSpaceCamera);
        m_UIRoot->Canvas->SetCamera(UICamera::Instance());
        m_UIRoot->Canvas->SetSortingOrder(-100);
        m_UIRootRect = m_UIRoot->Root->GetComponent<RectTransform>();
    }
    if (m_UIRoot->Root) {
        m_UIRoot->Root->SetParent(m_Root, false);
    }
    FrameUpdateRegistry::I().RegisterLateUpdate(this, &UnifyWidgetRoot::LateTick);
}

// The tick goes first, so that it cannot run on half-cleared state. The UI view is unloaded while
// its parent still stands; destroying the root then takes the world-space canvas along.
void UnifyWidgetRoot::DeInit()
{
    FrameUpdateRegistry::I().UnregisterLateUpdate(this);
    m_MenuClearance.Clear();
    m_CoveredAreas.clear();
    m_WorldSpaceChildren.clear();
    m_UIChildren.clear();
    m_ViewPos.clear();
    m_ViewFollowTarget.clear();
    m_ViewSurroundTarget.clear();
    if (m_UIRoot) {
        m_UIRoot->Unload();
    }
    m_UIRoot = nullptr;
    if (m_Root) {
        Destroy(m_Root);
    }
    m_Root = nullptr;
}

void UnifyWidgetRoot::SetChild(const Ref<Node>& go, bool isWorldSpace, WidgetLayer layer)
{
    if (isWorldSpace) {
        go->SetParent(m_WorldSpaceRoot, false);
        go->SetLocalScale(Vector3::One * kWorldSpaceScale);
        // The canvas draws its children in their order. An object keeps its place while it waits in its pool, so the
        // objects of the back layer always come before all the others.
        if (layer == WidgetLayer::Back) {
            go->SetAsFirstSibling();
        }
    } else {
        go->SetParent(layer == WidgetLayer::Top ? m_UIRoot->GoTop : m_UIRoot->GoMiddle, false);
        go->SetLocalScale(Vector3::One * m_UICurScale);
    }
}

void UnifyWidgetRoot::InitPos(const Ref<Node>& go, Vector3 position, bool isWorldSpace)
{
    m_ViewPos[go.Get()] = position;
    PlaceOnce(go, isWorldSpace);
}

// A world-space view moves at once, since the late tick skips those whose point did not change.
// For a screen-space view the position is only noted, as the late tick projects each shown one
// anew. With a follow target set, the next lookup overwrites it.
void UnifyWidgetRoot::SetPos(const Ref<Node>& go, Vector3 position, bool isWorldSpace)
{
    m_ViewPos[go.Get()] = position;
    if (isWorldSpace) {
        go->SetPosition(position);
    }
}

void UnifyWidgetRoot::SetSurroundTarget(const Ref<Node>& go, Vector3 centre, bool isWorldSpace)
{
    m_ViewSurroundTarget[go.Get()] = centre;
    PlaceOnce(go, isWorldSpace);
}

// The maps are keyed by raw address and do not keep the node alive. An entry left behind would
// pass to a new node that happened to get the same address.
void UnifyWidgetRoot::Forget(const Ref<Node>& go)
{
    m_ViewPos.erase(go.Get());
    m_ViewFollowTarget.erase(go.Get());
    m_ViewSurroundTarget.erase(go.Get());
}

bool UnifyWidgetRoot::IsShown(const Ref<Node>& go) const
{
    return Holds(m_WorldSpaceChildren, go) || Holds(m_UIChildren, go);
}

// A node that is already listed would be listed and placed twice; IsShown tells beforehand.
void UnifyWidgetRoot::AddShown(const Ref<Node>& go, bool isWorldSpace)
{
    if (isWorldSpace) {
        m_WorldSpaceChildren.push_back(go);
        return;
    }
    m_UIChildren.push_back(go);
    // The scale may have changed while the widget was hidden.
    go->SetLocalScale(Vector3::One * m_UICurScale);
}

void UnifyWidgetRoot::RemoveShown(const Ref<Node>& go)
{
    Drop(m_WorldSpaceChildren, go);
    Drop(m_UIChildren, go);
}

// Only x and z turn around the centre; the height stays. With the centre at (0, 0, 0), the widget
// at (3, 2, 4) and the camera at (10, 8, 0), the radius is 5 and the direction (1, 0), giving (5,
// 2, 0).
Vector3 UnifyWidgetRoot::PosToSurroundPos(Vector3 position, Vector3 centre, Vector3 cameraPosition)
{
    Vector2 toCamera(cameraPosition.x - centre.x, cameraPosition.z - centre.z);
    const float length = toCamera.Magnitude();
    // A camera straight above the centre gives no direction. The zero vector avoids a division by
    // zero and puts the widget at the centre's x and z.
    const Vector2 direction = length > 0.00001f ? toCamera / length : Vector2();
    const float radius = std::sqrt((centre.x - position.x) * (centre.x - position.x) +
                                   (centre.z - position.z) * (centre.z - position.z));
    return {centre.x + direction.x * radius, position.y, centre.z + direction.y * radius};
}

// `isChange` is the answer for a widget with neither target. A follow target or a surround centre
// makes it true, since such a point can move in any frame.
bool UnifyWidgetRoot::GetFinalPosByView(const Ref<Node>& go, Vector3& position, bool isChange)
{
    // Looked up once: the follow target only computes a point and changes none of the maps.
    Vector3& stored = m_ViewPos[go.Get()];
    if (const auto follow = m_ViewFollowTarget.find(go.Get()); follow != m_ViewFollowTarget.end()) {
        // Written back to the map, so the widget stays at the last followed point once the target
        // is removed.
        stored = follow->second();
        isChange = true;
    }
    position = stored;
    const auto centre = m_ViewSurroundTarget.find(go.Get());
    if (centre == m_ViewSurroundTarget.end()) {
        return isChange;
    }
    // Without a camera the widget waits at its base position for the first frame that has one.
    if (const Ref<Camera> camera = WidgetCamera::Current().Main()) {
        // The turned point is not stored: the radius is measured from the base position every
        // time.
        position = PosToSurroundPos(position, centre->second, camera->GetNode()->Position());
    }
    return true;
}

struct UnifyWidgetRoot::ScreenView
{
    ScreenView(const Camera& camera, const Camera* uiCamera, const RectTransform* root)
        : Main(camera), UI(uiCamera ? std::optional<ScreenProjector>(std::in_place, *uiCamera) : std::nullopt)
    {
        if (root) {
            Root.emplace(*root, UI ? &*UI : nullptr);
        }
    }
    ScreenView(const ScreenView&) = delete;
    ScreenView& operator=(const ScreenView&) = delete;

    ScreenProjector Main;
    std::optional<ScreenProjector> UI;
    /// Points into `UI`, hence the view is never copied.
    std::optional<ScreenToRect> Root;
};

void UnifyWidgetRoot::UIWidgetSyncPos(const Ref<Node>& go)
{
    if (const Ref<Camera> camera = WidgetCamera::Current().Main()) {
        UIWidgetSyncPos(go, ScreenView(*camera, UICamera::Instance().Get(), m_UIRootRect.Get()));
        return;
    }
    // Without a camera it stays where it stood; a follow target is still asked, as in every frame.
    Vector3 position;
    GetFinalPosByView(go, position, false);
}

// The result of GetFinalPosByView is ignored, because a camera move shifts the screen point even
// when the world position stands still. If no local point comes out, the view keeps its old place.
void UnifyWidgetRoot::UIWidgetSyncPos(const Ref<Node>& go, const ScreenView& view)
{
    Vector3 position;
    GetFinalPosByView(go, position, false);
    const Vector3 screen = view.Main.WorldToScreenPoint(position);
    const std::optional<Vector2> local = view.Root ? view.Root->ToLocal(Vector2(screen.x, screen.y)) : std::nullopt;
    if (local) {
        go->SetLocalPosition({local->x, local->y, 0});
    }
}

void UnifyWidgetRoot::PlaceOnce(const Ref<Node>& go, bool isWorldSpace)
{
    if (isWorldSpace) {
        Vector3 position;
        GetFinalPosByView(go, position, true);
        go->SetPosition(position);
        return;
    }
    UIWidgetSyncPos(go);
    go->SetLocalScale(Vector3::One * m_UICurScale);
}

// Maps the camera height to 0..1 over its range and reads the scale curve there: with a range of
// 10 to 30, a height of 15 gives t = 0.25. Heights outside the range take the nearer end, and an
// empty range gives 0.
void UnifyWidgetRoot::UIWidgetSyncScale(float height)
{
    const Vector2 range = WidgetCamera::Current().HeightRange();
    float t = 0;
    if (range.x != range.y) {
        t = std::clamp((height - range.x) / (range.y - range.x), 0.0f, 1.0f);
    }
    const Ptr<ClientConfig> config = SingletonConfig<ClientConfig>::I();
    const float scale = config ? config->WidgetCfg.ScaleCurve.Evaluate(t) : 1.0f;
    m_UICurScale = std::max(scale, 0.0f);
}

void UnifyWidgetRoot::LateTick(float /*dt*/)
{
    const WidgetCamera& cameras = WidgetCamera::Current();
    if (!cameras.IsValid()) {
        // Makes the canvas take its camera again once a valid one is back, even if it is the same
        // object.
        IsCameraChange = true;
        return;
    }
    const Ref<Camera> camera = cameras.Main();
    if (m_WorldSpaceCanvas->GetCamera() != camera) {
        IsCameraChange = true;
    }
    if (IsCameraChange) {
        m_WorldSpaceCanvas->SetCamera(camera);
        IsCameraChange = false;
    }

    // The views take the camera's own rotation, so they lie parallel to each other instead of each
    // turning towards the camera's point.
    const Quaternion facing = camera->GetNode()->Rotation();
    for (const Ref<Node>& go : std::vector(m_WorldSpaceChildren)) {
        Vector3 position;
        if (GetFinalPosByView(go, position, false)) {
            go->SetPosition(position);
        }
        go->SetRotation(facing);
    }
    if (!m_UIChildren.empty()) {
        // Placing a widget moves no camera and not the widgets' root: the view is worked out once for all of them.
        const ScreenView view(*camera, UICamera::Instance().Get(), m_UIRootRect.Get());
        for (const Ref<Node>& go : std::vector(m_UIChildren)) {
            UIWidgetSyncPos(go, view);
        }
    }

    const float height = cameras.Height();
    // The stored height is left alone while no screen-space widget is shown, so the first tick
    // with one still sees the change. The scale starts at 0, hence a first widget has no size
    // until this has run.
    if (!m_UIChildren.empty() && std::abs(height - m_CameraHeight) >= 0.001f) {
        m_CameraHeight = height;
        UIWidgetSyncScale(height);
        for (const Ref<Node>& go : m_UIChildren) {
            go->SetLocalScale(Vector3::One * m_UICurScale);
        }
    }
    // Comes last, so the menus and bubbles handed on have already been placed for this frame.
    ClearMenus();
}

void UnifyWidgetRoot::ClearMenus()
{
    const Ref<Node> menuLayer = m_UIRoot ? Ref<Node>(m_UIRoot->GoTop) : Ref<Node>();
    std::vector<Ref<Node>> menus;
    std::vector<Ref<Node>> bubbles = m_WorldSpaceChildren;
    for (const Ref<Node>& go : m_UIChildren) {
        (menuLayer && go->Parent() == menuLayer ? menus : bubbles).push_back(go);
    }
    m_MenuClearance.Update(menus, bubbles, m_CoveredAreas);
}

} // namespace Q7::ScriptGame
