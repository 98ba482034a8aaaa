/*
 * Runs the map camera frame by frame from a single shared CameraState. Init binds the scene nodes
 * and registers the actions; the move, follow and shake requests then hand their work to an
 * action, which Update carries out. Update first lets the local actions shift the camera
 * container, then passes a working pose through the global actions in list order, each starting
 * from the result of the one before. MoveCamera turns, clamps and reports that pose, and the clip
 * planes follow. Uninit drops the scene and the actions, while ResetAll also forgets settings,
 * callbacks and switches.
 */
#include "map/camera/MapCameraMgr.h"

#include "base/math/Quaternion.h"
#include "base/math/Scalar.h"
#include "base/object/CallbackList.h"
#include "base/object/Immortal.h"
#include "core/log/D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/CameraActions.h"
#include "map/camera/CameraClampInRegion.h"
#include "map/camera/CameraControllers.h"
#include "map/camera/CameraCurveSettings.h"
#include "map/camera/CollisionActions.h"
#include "map/camera/DragActions.h"
#include "map/camera/MapCameraBorderClamp.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/camera/MoveActions.h"
#include "map/core/Map.h"
#include "map/core/MapManager.h"
#include "map/data/MapData.h"
#include "map/geometry/GeometricAlgorithm.h"
#include "map/meshes/BigMesh.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <map>
#include <unordered_map>

namespace QEL::Map {
namespace {

// Ranks by action type, read back through GetActionUpdateOrder. A new CameraState starts with its
// own copy, so a rank changed by SetStopFollowTargetWhenDragOrZoom lasts until ResetAll.
std::map<CameraActionType, int32_t> DefaultUpdateOrders()
{
    using T = CameraActionType;
    return {{T::CurveZoom, 100},
            {T::FocusToTarget, 150},
            {T::MoveToTarget, 200},
            {T::MoveToTargetRev, 200},
            {T::MoveToTargetStraight, 200},
            {T::MoveToTargetInstantly, 200},
            {T::MayaZoom, 500},
            {T::Scroll, 600},
            {T::Drag, 700},
            {T::DragRotate, 750},
            {T::ZoomAndPanAndRotate, 800},
            {T::ZoomAndRotate, 800},
            {T::FollowTarget, 900},
            {T::ChangeCameraHeight, 1000},
            {T::AutoUpdateHeight, 1100},
            {T::CollisionResolve, 1200},
            {T::CollisionResolveSphereCollider, 1250},
            {T::CollisionCheck, 1300},
            {T::KeyboardMovement, 1400},
            {T::Shake, 1500},
            {T::DirMovement, 1600}};
}

// Everything the static methods share. The initial values double as the reset values, since
// ResetAll assigns a fresh object; a new field therefore needs a sensible default here.
struct CameraState
{
    std::map<CameraActionType, int32_t> typeToUpdateOrder = DefaultUpdateOrders();
    Ref<Node> root;
    CallbackList<> startMoveToTarget;
    CallbackList<> stopMoveToTarget;
    int32_t callOrder = 0;
    std::vector<Ptr<CameraAction>> globalActions;
    std::vector<Ptr<CameraAction>> localActions;
    // Lives for one frame: Update clears it and then tracks the latest enabled action, to tell it
    // when another takes over.
    Ptr<CameraAction> lastEnabledAction;
    MapCameraMgr::PositionListener onCameraPositionChanging;
    float lastCameraHeight = 0;
    float currentCameraHeight = 0;
    bool clampBorder = false;
    float currentMinimumHeight = 0;
    bool isMovingToTarget = false;
    float cameraColliderRadius = 1;
    bool enableUpdateFarClipPlane = true;
    bool enableUpdateNearClipPlane = false;
    Ptr<CameraClipPlaneSetting> nearClipSetting;
    Ptr<CameraClipPlaneSetting> farClipSetting;
    Ptr<CameraZoomCurveSetting> zoomCurveSetting;
    std::unordered_map<std::string, std::shared_ptr<MapCameraSetting>> settings;
    bool settingsLoaded = false;
    // Stays set across Uninit, so a later Init can take its lowest height from it.
    std::shared_ptr<MapCameraSetting> active;
    std::unique_ptr<CameraStatistics> statistics;
    Ptr<CameraZoomAndPanAndRotate> zoomAndPanAndRotate;
    Ptr<CameraZoomAndRotate1> zoomAndPanX1;
    // The "updated" values form the working pose: Update loads them from the scene, the actions
    // and setters change them, and the end of Update consumes them.
    Vector3 updatedCameraPosition{0, 30, 0};
    float updatedCameraYRotation = 0;
    float updatedCameraXRotation = 0;
    bool enableCameraXAngleChange = false;
    bool cameraRotateCenterDirty = true;
    bool enableBouncing = false;
    Vector3 cameraRotateCenter{-10000, 0, 0};
    float updatedOrthographicSize = 0;
    Ref<MapCameraBorderClampByCurve> borderClamp;
    Ptr<MapCameras> mapCameras;
    bool forceUpdate = false;
    float zoomAlgorithmSwitchHeight = 0;
    bool freeRotation = false;
    CameraHorizontalRotationAutoUpdater horizontalRotationUpdater;
    Ref<SphereCollider> cameraCollider;
    bool zoomRotate = false;
    float bounceRange = 0;
    float dragBounceShare = 0;
};

CameraState& State()
{
    // One shared object that ResetAll overwrites in place, so a CameraState reference held further
    // up the call stack stays valid.
    return Immortal<CameraState>();
}

/// Euler angles in [0, 360).
float Positive(float degrees)
{
    // fmod keeps the sign of its input: -390 becomes -30 here and 330 after the correction.
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360 : a;
}

float FirstOrthographicSize()
{
    const CameraState& state = State();
    const Ref<Camera> camera = state.mapCameras ? state.mapCameras->firstCamera() : nullptr;
    return camera ? camera->OrthographicSize : 0;
}

bool RoughlyEqual(float a, float b)
{
    // The tolerance grows with the values, about 0.001 at 1000, and the tiny floor lets two zeros
    // compare equal under the strict test.
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), FLT_MIN * 8);
}

void SortActions(std::vector<Ptr<CameraAction>>& list)
{
    // Equal ranks keep the order in which they were added.
    std::stable_sort(list.begin(), list.end(), [](const Ptr<CameraAction>& a, const Ptr<CameraAction>& b) {
        return ComapreCameraAction()(*a, *b) < 0;
    });
}

void AddAction(std::vector<Ptr<CameraAction>>& list, const Ptr<CameraAction>& action)
{
    if (!action) {
        return;
    }
    const CameraAction& added = *action;
    for (const Ptr<CameraAction>& present : list) {
        const CameraAction& other = *present;
        // One action per concrete type: typeid on these references yields the dynamic type, so a
        // CameraMoveStraightToTarget is accepted next to a CameraMoveToTarget, while a second
        // instance of either is silently dropped.
        if (typeid(other) == typeid(added)) {
            return;
        }
    }
    list.push_back(action);
    SortActions(list);
}

/// Finishes every later action that moves on an axis taken this frame, unless it ignores axes.
void FinishLater(const std::vector<Ptr<CameraAction>>& list, size_t i, CameraMoveAxis owned, bool callOnFinish)
{
    for (size_t j = i + 1; j < list.size(); ++j) {
        CameraAction& later = *list[j];
        if (later.ignoreAxis() || !SharesAxis(later.moveAxis(), owned)) {
            continue;
        }
        // Read before finishing, because SetFinished may change what enabled() answers; the
        // callback is meant for actions that were really running.
        const bool wasEnabled = later.enabled();
        later.SetFinished(true);
        if (callOnFinish && wasEnabled) {
            later.OnFinish();
        }
    }
}

void UpdateLocalActions()
{
    CameraState& state = State();
    const Ref<Node> container = state.mapCameras ? state.mapCameras->transform() : nullptr;
    if (!container || state.localActions.empty()) {
        return;
    }
    // Local actions chain on the container's local position rather than on the working pose, so no
    // clamp or listener is involved here.
    Vector3 position = container->LocalPosition();
    CameraMoveAxis owned = CameraMoveAxis::None;
    bool anyEnabled = false;
    // Walks a copy, because an action's update or callback may add or remove actions, which would
    // invalidate a loop over the live list.
    const std::vector<Ptr<CameraAction>> list = state.localActions;
    for (size_t i = 0; i < list.size(); ++i) {
        CameraAction& action = *list[i];
        const bool wasEnabled = action.enabled();
        action.Update(position);
        if (action.enabled()) {
            anyEnabled = true;
            position = action.GetTargetPosition();
            // The axes of the enabled actions add up over the pass, so a later action can lose to
            // any earlier one, not just to its neighbour.
            owned = owned | action.ownAxis();
            FinishLater(list, i, owned, false);
        }
        if (wasEnabled && action.isFinished()) {
            anyEnabled = true;
            action.OnFinish();
        }
        // A block lasts for one pass: it is cleared as it is honoured, and the actions after this
        // one are not updated this frame.
        if (action.blockOtherActions()) {
            action.SetBlockOtherActions(false);
            break;
        }
    }
    if (anyEnabled) {
        container->SetLocalPosition(position);
    }
}

} // namespace

// ---- Life cycle

void MapCameraMgr::Init(const Ref<Node>& cameraRoot)
{
    CameraState& state = State();
    if (state.mapCameras || !cameraRoot) {
        return;
    }
    // Prefers a child named MapCamera and falls back to the given node itself. The border clamp
    // component is looked up on whichever of the two is chosen, so it must sit there.
    Ref<Node> root = cameraRoot;
    for (const Ptr<Node>& child : cameraRoot->Children()) {
        if (child && child->Name == "MapCamera") {
            root = child;
            break;
        }
    }
    state.root = root;
    state.mapCameras = New<MapCameras>(root, false);
    const Ref<Camera> first = state.mapCameras->firstCamera();
    state.cameraCollider = first && first->GetNode() ? first->GetNode()->GetComponent<SphereCollider>() : nullptr;
    if (MapModule::useCameraPenetrationCollisionResolve() && !state.cameraCollider) {
        // The message asks for a Sphere Collider on MapRoot/MapCamera/MainCamera. It is only
        // logged; setup goes on with a null collider.
        D::Error("MapRoot/MapCamera/MainCamera需要挂一个Sphere Collider");
    }
    state.borderClamp = root->GetComponent<MapCameraBorderClampByCurve>();
    state.clampBorder = MapModule::cameraClampBorder();
    state.enableUpdateFarClipPlane = MapModule::enableUpdateFarClipPlane();
    state.enableUpdateNearClipPlane = MapModule::enableUpdateNearClipPlane();
    if (MapModule::is2DGame() && first) {
        // Where the size means half the visible height, one world unit then covers one pixel: 1080
        // pixels give 540.
        first->OrthographicSize = static_cast<float>(first->PixelHeight()) / 2;
    }
    LoadCameraSetting();
    CreateCameraActions(MapModule::is2DGame(), MapModule::useZoomAndRotate());
    // A fresh state has no active setting yet, since loading only fills the table. After an Uninit
    // the earlier choice is still here, and its "min" row gives the lowest height.
    if (state.active) {
        if (const CameraHeightSetting* row = state.active->GetCameraHeightSetting("min")) {
            state.currentMinimumHeight = row->cameraHeight;
        }
    }
    state.lastCameraHeight = state.currentCameraHeight = root->Position().y;
    const Vector3 euler = root->EulerAngles();
    state.updatedCameraYRotation = Positive(euler.y);
    state.updatedCameraXRotation = Positive(euler.x);
    state.statistics = std::make_unique<CameraStatistics>(5);
    // Needs borderClamp to be found already: the component lives on the scene node and may still
    // hold a range from an earlier run.
    SetBounceRange(0);
    CameraCurveMovementController::Init();
}

// Expects empty action lists. AddAction drops a second action of the same type, so on a filled
// list the two zoom pointers would refer to objects that Update does not run.
void MapCameraMgr::CreateCameraActions(bool is2D, bool useZoomAndRotate)
{
    CameraState& state = State();
    state.zoomAndPanAndRotate = nullptr;
    state.zoomAndPanX1 = nullptr;
    const Ptr<CameraFollowTarget> follow = New<CameraFollowTarget>();
    AddGlobalAction(follow);
    AddGlobalAction(New<CameraDrag>(CameraActionType::Drag, 1.2f, 0.8f));
    const Ptr<CameraDragRotate> dragRotate = New<CameraDragRotate>(CameraActionType::DragRotate, 0.0f);
    AddGlobalAction(dragRotate);
    dragRotate->SetOn(false);
    AddGlobalAction(New<CameraFocusToTarget>());
    if (!is2D) {
        if (useZoomAndRotate) {
            state.zoomAndPanX1 = New<CameraZoomAndRotate1>();
            AddGlobalAction(state.zoomAndPanX1);
        } else {
            state.zoomAndPanAndRotate = New<CameraZoomAndPanAndRotate>();
            AddGlobalAction(state.zoomAndPanAndRotate);
        }
    }
    AddGlobalAction(New<CameraMoveByDir>());
    if (is2D) {
        AddGlobalAction(New<CameraScroll2D>());
    } else {
        AddGlobalAction(New<CameraScroll>());
        AddGlobalAction(New<CameraMayaZoom>());
    }
    const Ptr<CameraMoveToTarget> move =
        is2D ? Ptr<CameraMoveToTarget>(New<CameraMoveToTarget2D>()) : New<CameraMoveToTarget>();
    const Ptr<CameraMoveStraightToTarget> straight = New<CameraMoveStraightToTarget>();
    for (const Ptr<CameraMoveToTarget>& action : {move, Ptr<CameraMoveToTarget>(straight)}) {
        // MoveCameraToTarget switches the collision check off, so both endings, arrival and
        // interruption, must lead to a handler that switches it on again.
        action->SetFinishedCallback([] { OnCameraReachToTarget(); });
        action->SetInterruptedCallback([](CameraActionType type) { InterruptCameraMoveToTarget(type); });
        AddGlobalAction(action);
    }
    AddGlobalAction(New<CameraMoveToTargetInstantly>());
    AddGlobalAction(New<CameraMoveToTargetRev>());
    // Just one of the two height actions is created here, so the requests for the other find
    // nothing and return quietly.
    if (MapModule::useNewCameraHeightAutoUpdateAlgorithm()) {
        AddGlobalAction(New<CameraAutoUpdateHeight>());
    } else {
        AddGlobalAction(New<CameraHeightChange>());
    }
    if (MapModule::enableCameraCollision()) {
        if (MapModule::useCameraPenetrationCollisionResolve()) {
            AddGlobalAction(
                New<CameraCollisionResolveSphereCollider>(CameraActionType::CollisionResolveSphereCollider));
        } else {
            AddGlobalAction(New<CameraCollisionResolve>(CameraActionType::CollisionResolve, 10.0f, 40.0f));
        }
    }
    AddLocalAction(New<CameraShake>());
}

// Lets go of the scene first and destroys the actions after that, so an OnDestroy handler that
// asks for the root or the cameras gets null. Settings, listeners, ranks and curves survive for
// the next Init.
void MapCameraMgr::Uninit()
{
    CameraState& state = State();
    state.mapCameras = nullptr;
    state.root = nullptr;
    state.borderClamp = nullptr;
    state.cameraCollider = nullptr;
    for (std::vector<Ptr<CameraAction>>* list : {&state.globalActions, &state.localActions}) {
        // The list is emptied before OnDestroy runs, so a handler that looks through it finds no
        // half-destroyed actions. The clear() is needed because a moved-from vector has
        // unspecified contents.
        const std::vector<Ptr<CameraAction>> actions = std::move(*list);
        list->clear();
        for (const Ptr<CameraAction>& action : actions) {
            action->OnDestroy();
        }
    }
    state.lastEnabledAction = nullptr;
    state.zoomAndPanAndRotate = nullptr;
    state.zoomAndPanX1 = nullptr;
}

void MapCameraMgr::LoadCameraSetting()
{
    CameraState& state = State();
    // Before the map module has its configuration there is no map list to read, and nothing is loaded for good.
    if (state.settingsLoaded || MapModule::settings().mapListDir.empty()) {
        return;
    }
    // Set before the loop, so the files are read once until ResetAll; Uninit leaves the table in
    // place.
    state.settingsLoaded = true;
    for (const std::string& name : MapManager::GetCameraSettingFilePaths()) {
        auto setting = std::make_shared<MapCameraSetting>();
        setting->Load(MapModule::configResDirectory() + name + ".bytes");
        setting->SetName(name);
        state.settings[name] = std::move(setting);
    }
}

void MapCameraMgr::Reset()
{
    State().cameraRotateCenter = {-10000, 0, 0};
    State().cameraRotateCenterDirty = false;
}

void MapCameraMgr::ResetAll()
{
    // Uninit goes first because it needs the lists to reach each OnDestroy; assigning a new state
    // would just drop them. The two controllers are reset separately, as their state lies outside
    // CameraState.
    Uninit();
    State() = CameraState{};
    CameraBounceController::Reset();
    CameraCurveMovementController::Reset();
}

void MapCameraMgr::Update()
{
    CameraState& state = State();
    if (!state.mapCameras || !state.root) {
        return;
    }
    UpdateLocalActions();

    state.lastEnabledAction = nullptr;
    state.updatedCameraPosition = state.root->Position();
    // Bouncing has to be asked for anew in each frame, by an action calling SetEnableBouncing
    // during its update.
    state.enableBouncing = false;
    const Vector3 euler = state.root->EulerAngles();
    state.updatedCameraYRotation = GeometricAlgorithm::ClampAngleTo180(euler.y);
    state.updatedCameraXRotation = euler.x;
    const float orthographicBefore = FirstOrthographicSize();
    state.updatedOrthographicSize = orthographicBefore;
    state.cameraRotateCenterDirty = false;

    bool moved = false;
    bool viewChanged = false;
    bool canBounce = false;
    // A running bounce owns the camera: no global action is updated, so input and moves wait until
    // it is over.
    if (CameraBounceController::isBouncing()) {
        state.updatedCameraPosition = CameraBounceController::Update(state.updatedCameraPosition);
        moved = true;
        viewChanged = true;
    } else {
        CameraMoveAxis owned = CameraMoveAxis::None;
        const std::vector<Ptr<CameraAction>> list = state.globalActions;
        for (size_t i = 0; i < list.size(); ++i) {
            const Ptr<CameraAction>& action = list[i];
            const bool wasEnabled = action->enabled();
            action->Update(state.updatedCameraPosition);
            if (action->enabled()) {
                // The field was cleared at the start of the frame, so an action hears of an
                // interruption here only when a later one is enabled in the same pass. Its
                // position was still the starting point for that later action.
                if (state.lastEnabledAction) {
                    state.lastEnabledAction->OnInterrupted(action->actionType());
                }
                state.lastEnabledAction = action;
                // One enabled action that may bounce is enough for the clamp to tolerate a dip
                // below the minimum height.
                canBounce |= action->canBounce();
                // Overwrites rather than adds: the next action receives this position and must
                // build on it, or the earlier movement is lost.
                state.updatedCameraPosition = action->GetTargetPosition();
                owned = owned | action->ownAxis();
                viewChanged |= action->affectViewCenter();
                FinishLater(list, i, owned, true);
                moved = true;
            }
            // Runs for disabled actions too, and before the finish and block checks, so an action
            // can close its frame even if it moved nothing.
            action->PostUpdate();
            // wasEnabled dates from before the update, so OnFinish fires in the very frame in
            // which the action ended by itself.
            if (wasEnabled && action->isFinished()) {
                action->OnFinish();
            }
            if (action->blockOtherActions()) {
                action->SetBlockOtherActions(false);
                break;
            }
        }
    }

    bool rotated = false;
    Vector3 rotatedPosition;
    // Runs after the actions so that it works from the position they settled on; its yaw and
    // position then replace theirs.
    const float yaw = state.horizontalRotationUpdater.Update(state.updatedCameraPosition, rotated, rotatedPosition);
    if (rotated) {
        state.updatedCameraYRotation = yaw;
        state.updatedCameraPosition = rotatedPosition;
        // MoveCamera skips the report for unforced moves that leave the view centre alone, so
        // without this a mere turn would not reach the listener.
        state.forceUpdate = true;
    }
    // A camera at rest skips the clamp and the listener; code that changes a limit has to call
    // SetForceUpdate to have them run.
    if (rotated || !RoughlyEqual(state.updatedOrthographicSize, orthographicBefore) || moved || state.forceUpdate) {
        MoveCamera(state.updatedCameraPosition, viewChanged, state.forceUpdate, canBounce);
        // Checked again because the listener called by MoveCamera may have shut the manager down.
        if (state.mapCameras) {
            state.mapCameras->SetOrthographicSize(state.updatedOrthographicSize);
        }
        state.forceUpdate = false;
    }
    // Runs on resting frames as well, since the clip settings, the switches and the container can
    // change without a MoveCamera.
    UpdateClipPlanes();
    if (state.statistics && state.root) {
        state.statistics->Add(state.root->Position());
    }
}

void MapCameraMgr::UpdateClipPlanes()
{
    CameraState& state = State();
    const Ptr<Map> map = Map::currentMap();
    if (state.enableUpdateFarClipPlane) {
        // An assigned setting takes precedence over the map's offset even if its curve is empty;
        // the plane then stays unchanged.
        if (state.farClipSetting) {
            MapCameraClipPlaneUpdate::UpdateFarClipPlane(state.farClipSetting.Get());
        } else if (map && map->data()) {
            MapCameraClipPlaneUpdate::UpdateFarClipPlane(map->data()->farClipOffset());
        }
    }
    if (state.enableUpdateNearClipPlane) {
        if (state.nearClipSetting) {
            MapCameraClipPlaneUpdate::UpdateNearClipPlane(state.nearClipSetting.Get());
        } else if (map && map->data()) {
            const CameraHeightSetting* worldMin =
                state.active ? state.active->GetCameraHeightSetting("world_min") : nullptr;
            // The near plane starts where the lower view edge is still this high above the ground:
            // a border of 5 and a world_min height of 50 give 55. Without that row only the border
            // counts.
            MapCameraClipPlaneUpdate::UpdateNearClipPlane(map->data()->borderHeight() +
                                                          (worldMin ? worldMin->cameraHeight : 0));
        }
    }
}

void MapCameraMgr::MoveCamera(Vector3 target, bool changeViewCenter, bool forceUpdate, bool canBounce)
{
    CameraState& state = State();
    const Ref<Node> root = state.root;
    if (!root) {
        return;
    }
    // Taken before anything changes: the ring check can fall back to it, and its height becomes
    // lastCameraHeight.
    const Vector3 p0 = root->Position();
    if (state.enableCameraXAngleChange) {
        // Comes before the rotation is applied, so a pitch that the curve controller sets takes
        // effect in this frame.
        target = CameraCurveMovementController::CalculateCameraPoseFromHeight(target, forceUpdate);
    } else {
        // Without curve movement the centre follows from the position, so each reported move
        // recomputes it; this also replaces a centre stored by SetCameraRotateCenter.
        state.cameraRotateCenterDirty = true;
    }
    const float h = target.y;
    if (state.active) {
        const float maxH = state.active->maxHorizontalRotationHeight();
        // A maximum of 0 means no upper limit. Outside the span the yaw is led back to 0, starting
        // with the next Update, because this frame's rotation step has already run.
        if ((maxH != 0 && h > maxH) || h < state.active->minHorizontalRotationHeight()) {
            RestoreCameraHorizontalRotation();
        }
    }
    // Must precede ClampPosition, which reads the forward direction and the pitch from the root
    // node.
    root->SetRotation(Quaternion::Euler(state.updatedCameraXRotation, state.updatedCameraYRotation, 0));
    // A bounce travels below the lowest height, and the clamp would lift the camera straight back
    // up.
    if (!CameraBounceController::isBouncing()) {
        bool clamped = false;
        target = ClampPosition(target, state.clampBorder, state.enableBouncing, canBounce, clamped);
        if (clamped) {
            state.cameraRotateCenterDirty = true;
        }
    }
    const Ptr<Map> map = Map::currentMap();
    if (map && map->data() && map->data()->isCircleMap() && MapModule::cameraCheckCircleBorderCollision()) {
        target = MapCameraBorderCollisionCheck::CheckCollision(p0, target, 1, MapModule::cameraBorderColliderRadius(),
                                                               map->data()->borderHeight());
    }
    const float s = state.zoomAlgorithmSwitchHeight;
    // Fires on strict crossings in either direction: with a switch height of 100, going from 95 to
    // 105 counts and from 105 to 110 does not. h is the height asked for, before the clamp.
    if (s > 0 && state.zoomAndPanAndRotate &&
        ((state.lastCameraHeight > s && h < s) || (state.lastCameraHeight < s && h > s))) {
        state.zoomAndPanAndRotate->OnCameraHeightPassZoomAlgorithmChangeHeight();
    }
    // The rotation has been applied by now, but a move that keeps the view centre skips the field
    // of view, the listener and the height record. The next crossing test therefore still compares
    // with the last reported move.
    if (!changeViewCenter && !forceUpdate) {
        return;
    }
    if (!MapModule::is2DGame() && state.active && state.mapCameras) {
        state.mapCameras->SetFieldOfView(state.active->GetFOVAtHeight(target.y));
    }
    Vector3 center = state.cameraRotateCenter;
    if (state.cameraRotateCenterDirty) {
        const Ref<Node>& container = state.mapCameras ? state.mapCameras->transform() : root;
        const Vector3 forward = (container ? container : root)->Forward();
        // A level view never meets the ground, so the point below the camera stands in.
        center = forward.y == 0 ? Vector3(target.x, 0, target.z) : Map::GetViewCenterFromCamera(forward, target);
        state.cameraRotateCenter = center;
    }
    const float zoom = map ? map->CalculateCameraZoom(target.y) : 0;
    if (state.onCameraPositionChanging) {
        state.onCameraPositionChanging(center, target.y, zoom);
    }
    state.lastCameraHeight = p0.y;
    state.currentCameraHeight = target.y;
}

Vector3 MapCameraMgr::ClampPosition(Vector3 cameraTargetPos, bool clampBorder, bool bounceCamera, bool canBounce,
                                    bool& clamped)
{
    CameraState& state = State();
    clamped = false;
    // Init may have run before the component was on the root, so it is looked up again; without
    // one the position passes through unchanged.
    if (!state.borderClamp && state.root) {
        state.borderClamp = state.root->GetComponent<MapCameraBorderClampByCurve>();
    }
    if (!state.borderClamp) {
        return cameraTargetPos;
    }
    return state.borderClamp->ClampPosition(cameraTargetPos, clampBorder, bounceCamera, canBounce, clamped);
}

void MapCameraMgr::SetCameraPositionChangingListener(PositionListener listener)
{
    State().onCameraPositionChanging = std::move(listener);
}

// ---- Requests

void MapCameraMgr::MoveCameraToTarget(Vector3 targetPos, float lookAtX, float lookAtZ, float moveDuration,
                                      float zoomDuration, Action<> onCameraReachTarget, bool forceMoving,
                                      bool clampToBorder, bool triggerCallbackWhenInterrupted)
{
    const Ptr<CameraMoveToTarget> move = MoveToTargetAction();
    if (!move) {
        return;
    }
    // The two flags swap places compared with this method's own parameters. Both are bool, so a
    // mix-up would compile.
    move->StartMoving(targetPos, lookAtX, lookAtZ, moveDuration, zoomDuration, std::move(onCameraReachTarget),
                      clampToBorder, forceMoving, triggerCallbackWhenInterrupted);
    // Comes after StartMoving: if that ends an earlier move, the callback turns the check on
    // again, and this line must win.
    DisableCameraCollisionCheck(true);
    SetActionCallOrder(*move);
}

void MapCameraMgr::MoveCameraToTargetByZoom(float lookAtPosX, float lookAtPosZ, float zoom, float moveDuration,
                                            float zoomDuration, Action<> onCameraReachTarget, bool forceMoving,
                                            bool clampToBorder, bool triggerCallbackWhenInterrupted)
{
    const Ptr<Map> map = Map::currentMap();
    if (!map) {
        return;
    }
    MoveCameraToTargetByHeight(lookAtPosX, lookAtPosZ, map->CalculateCameraHeightFromZoom(zoom), moveDuration,
                               zoomDuration, std::move(onCameraReachTarget), forceMoving, clampToBorder,
                               triggerCallbackWhenInterrupted);
}

void MapCameraMgr::MoveCameraToTargetByHeight(float lookAtPosX, float lookAtPosZ, float cameraHeight,
                                              float moveDuration, float zoomDuration, Action<> onCameraReachTarget,
                                              bool forceMoving, bool clampToBorder, bool triggerCallbackWhenInterrupted)
{
    const Ptr<Map> map = Map::currentMap();
    if (!map) {
        return;
    }
    const Vector3 target = map->CalculateCameraPositionFromLookAtPosition(lookAtPosX, lookAtPosZ, cameraHeight, 0);
    MoveCameraToTarget(target, lookAtPosX, lookAtPosZ, moveDuration, zoomDuration, std::move(onCameraReachTarget),
                       forceMoving, clampToBorder, triggerCallbackWhenInterrupted);
}

void MapCameraMgr::MoveCameraToTargetBySetting(float lookAtPosX, float lookAtPosZ, const std::string& cameraSettingName,
                                               float moveDuration, float zoomDuration, Action<> onCameraReachTarget,
                                               bool forceMoving, bool clampToBorder,
                                               bool triggerCallbackWhenInterrupted)
{
    // A name without a row in the active setting yields zoom 0, which is passed on like any other
    // value.
    MoveCameraToTargetByZoom(lookAtPosX, lookAtPosZ, GetCameraZoom(cameraSettingName), moveDuration, zoomDuration,
                             std::move(onCameraReachTarget), forceMoving, clampToBorder,
                             triggerCallbackWhenInterrupted);
}

void MapCameraMgr::MoveCameraToTarget(float x, float z, float duration, Action<> onCameraReachTarget, bool forceMoving,
                                      bool clampToBorder, bool triggerCallbackWhenInterrupted)
{
    // Reuses the working height and gives the zoom no time, so only the look-at point is meant to
    // travel.
    MoveCameraToTargetByHeight(x, z, State().updatedCameraPosition.y, duration, 0, std::move(onCameraReachTarget),
                               forceMoving, clampToBorder, triggerCallbackWhenInterrupted);
}

void MapCameraMgr::MoveCameraToTargetRev(float lookAtPosX, float lookAtPosZ, const std::string& cameraSettingName,
                                         float moveDuration, float zoomDuration, Action<> onCameraReachTarget,
                                         bool forceMoving, bool triggerCallbackWhenInterrupted)
{
    const Ptr<Map> map = Map::currentMap();
    const Ptr<CameraMoveToTargetRev> move = FindAction<CameraMoveToTargetRev>();
    if (!map || !move) {
        return;
    }
    const float height = map->CalculateCameraHeightFromZoom(GetCameraZoom(cameraSettingName));
    const Vector3 target = map->CalculateCameraPositionFromLookAtPosition(lookAtPosX, lookAtPosZ, height, 0);
    // CreateCameraActions gives this move no handlers that restore the collision check, and
    // accordingly the check is left alone here.
    move->StartMoving(target, moveDuration, zoomDuration, std::move(onCameraReachTarget), nullptr, forceMoving,
                      triggerCallbackWhenInterrupted);
    SetActionCallOrder(*move);
}

void MapCameraMgr::MoveCameraToTargetInstantly(Vector3 targetPos, Action<> onCameraReachTarget)
{
    const Ptr<CameraMoveToTargetInstantly> move = FindAction<CameraMoveToTargetInstantly>();
    if (!move) {
        return;
    }
    SetActionCallOrder(*move);
    move->MoveTo(targetPos, std::move(onCameraReachTarget));
}

void MapCameraMgr::StartFollowTarget(float x, float z, float catchDuration, float fixedCatchSpeed)
{
    if (const Ptr<CameraFollowTarget> follow = FindAction<CameraFollowTarget>()) {
        follow->StartFollow(x, z, catchDuration, fixedCatchSpeed);
    }
}

void MapCameraMgr::StartFollowTarget(float x, float y, float z, float catchDuration, float lookAtHeight,
                                     float fixedCatchSpeed)
{
    if (const Ptr<CameraFollowTarget> follow = FindAction<CameraFollowTarget>()) {
        follow->StartFollow(x, y, z, catchDuration, lookAtHeight, fixedCatchSpeed);
    }
}

void MapCameraMgr::UpdateFollowTarget(float x, float y, float z, float lookAtHeight)
{
    if (const Ptr<CameraFollowTarget> follow = FindAction<CameraFollowTarget>()) {
        follow->UpdateTarget(x, y, z, lookAtHeight);
    }
}

Ptr<CameraMoveToTarget> MapCameraMgr::MoveToTargetAction()
{
    if (const Ptr<CameraMoveToTarget> move = FindAction<CameraMoveToTarget>()) {
        return move;
    }
    return FindAction<CameraMoveToTarget2D>();
}

void MapCameraMgr::Shake(float duration, const Curve* rangeCurve, const Curve* speedCurve)
{
    if (const Ptr<CameraShake> shake = FindAction<CameraShake>()) {
        shake->StartShaking(duration, rangeCurve, speedCurve);
    }
}

void MapCameraMgr::RestoreCameraHorizontalRotation()
{
    CameraState& state = State();
    // The turn goes from the present yaw to 0 and is stepped by Update; 200 applies only while no
    // setting is active.
    const float speed = state.active ? state.active->horizontalRotationRestoreSpeed() : 200;
    state.horizontalRotationUpdater.Start(state.updatedCameraYRotation, 0, speed);
}

void MapCameraMgr::EnableCameraDrag(bool enable)
{
    if (const Ptr<CameraDrag> drag = FindAction<CameraDrag>()) {
        drag->TurnOn(enable);
    }
}

void MapCameraMgr::EnableCameraZoom(bool enable)
{
    CameraState& state = State();
    // CreateCameraActions makes at most one of these two, so the other pointer is null, and in a
    // 2D game both are.
    if (state.zoomAndPanAndRotate) {
        state.zoomAndPanAndRotate->SetOn(enable);
    }
    if (state.zoomAndPanX1) {
        state.zoomAndPanX1->SetOn(enable);
    }
    if (const Ptr<CameraScroll> scroll = FindAction<CameraScroll>()) {
        scroll->SetOn(enable);
    }
    if (const Ptr<CameraMayaZoom> maya = FindAction<CameraMayaZoom>()) {
        maya->SetOn(enable);
    }
}

void MapCameraMgr::EnableCameraZoomRotate(bool enable)
{
    CameraState& state = State();
    state.zoomRotate = enable;
    if (state.zoomAndPanAndRotate) {
        state.zoomAndPanAndRotate->SetEnableRotate(enable);
    }
    if (state.zoomAndPanX1) {
        state.zoomAndPanX1->SetEnableRotate(enable);
    }
}

void MapCameraMgr::SetScrollHeightLimit(bool hasLimit)
{
    CameraState& state = State();
    if (const Ptr<CameraScroll> scroll = FindAction<CameraScroll>()) {
        scroll->SetHasHeightLimit(hasLimit);
    }
    if (state.zoomAndPanAndRotate) {
        state.zoomAndPanAndRotate->SetHasHeightLimit(hasLimit);
    }
    if (state.zoomAndPanX1) {
        state.zoomAndPanX1->SetHasHeightLimit(hasLimit);
    }
}

void MapCameraMgr::SetCameraZoomScrollRateModifyCallback(std::function<float(float)> callback)
{
    if (State().zoomAndPanAndRotate) {
        State().zoomAndPanAndRotate->SetScrollRateModifyCallback(std::move(callback));
    }
}

void MapCameraMgr::SetCameraZoomAlgorithmSwitchHeight(float height)
{
    // Kept here as well, because MoveCamera detects the crossing and tells the action; 0 switches
    // the detection off.
    State().zoomAlgorithmSwitchHeight = height;
    if (State().zoomAndPanAndRotate) {
        State().zoomAndPanAndRotate->SetZoomAlgorithmSwitchHeight(height);
    }
}

void MapCameraMgr::SetAutoUpdateTargetHeight(float height, int state)
{
    if (const Ptr<CameraAutoUpdateHeight> action = FindAction<CameraAutoUpdateHeight>()) {
        // 0 is city, 1 is transition and 2 is world; the cast checks nothing, so callers must stay
        // in that range.
        action->SetMinimumHeight(height, static_cast<CameraAutoUpdateState>(state));
    }
}

void MapCameraMgr::ResetAutoUpdateTargetHeight()
{
    if (const Ptr<CameraAutoUpdateHeight> action = FindAction<CameraAutoUpdateHeight>()) {
        action->ResetHeight();
    }
}

void MapCameraMgr::EnableChangeCameraHeight(Vector3 targetCenter, float startDistance, Vector2 cameraHeightRange,
                                            Vector2 xzDistanceAndHeightRatioRange, Vector2 cameraRisingSpeedRange)
{
    if (const Ptr<CameraHeightChange> action = FindAction<CameraHeightChange>()) {
        action->StartMoving(targetCenter, startDistance, cameraHeightRange, xzDistanceAndHeightRatioRange,
                            cameraRisingSpeedRange);
    }
}

void MapCameraMgr::DisableChangeCameraHeight()
{
    if (const Ptr<CameraHeightChange> action = FindAction<CameraHeightChange>()) {
        action->StopMoving();
    }
}

void MapCameraMgr::SetCameraHeightChangeTargetHeight(float height)
{
    if (const Ptr<CameraHeightChange> action = FindAction<CameraHeightChange>()) {
        action->SetTargetHeight(height);
    }
}

void MapCameraMgr::SetCameraXAngleChangeParameter(const Curve* below, const Curve* above, float split, float max)
{
    CameraCurveMovementController::SetCameraXAngleChangeParameter(below, above, split, max);
}

Vector3 MapCameraMgr::GetCurveMovementCameraPosition(float lookAtX, float lookAtZ, float cameraHeight)
{
    return CameraCurveMovementController::GetCameraPositionFromLookAtPosition(lookAtX, lookAtZ, cameraHeight);
}

void MapCameraMgr::DisableCameraCollisionCheck(bool disable)
{
    // CreateCameraActions adds at most one of these, and neither when collision is disabled; a
    // missing one is skipped.
    if (const Ptr<CameraCollisionResolve> resolve = FindAction<CameraCollisionResolve>()) {
        resolve->Disable(disable);
    }
    if (const Ptr<CameraCollisionResolveSphereCollider> sphere = FindAction<CameraCollisionResolveSphereCollider>()) {
        sphere->Disable(disable);
    }
}

void MapCameraMgr::SetActionCallOrder(CameraAction& action)
{
    // One counter serves every action passed in here, so the most recent request carries the
    // highest number.
    action.SetCallOrder(++State().callOrder);
}

// ---- Settings

std::shared_ptr<MapCameraSetting> MapCameraMgr::GetMapCameraSetting(const std::string& name)
{
    const auto found = State().settings.find(name);
    return found == State().settings.end() ? nullptr : found->second;
}

void MapCameraMgr::AddCameraSetting(std::shared_ptr<MapCameraSetting> setting)
{
    if (setting) {
        // std::move is only a cast here; the assignment itself empties the pointer, after name()
        // has been read. An entry with the same name is replaced.
        State().settings[setting->name()] = std::move(setting);
    }
}

void MapCameraMgr::SetActiveCameraSetting(const std::string& name)
{
    CameraState& state = State();
    std::shared_ptr<MapCameraSetting> setting = GetMapCameraSetting(name);
    // A wrong name leaves the present setting in force.
    if (!setting) {
        D::Error("Invalid camera setting {0}", name);
        return;
    }
    state.active = setting;
    if (!state.borderClamp && state.root) {
        state.borderClamp = state.root->GetComponent<MapCameraBorderClampByCurve>();
    }
    if (state.borderClamp) {
        const auto load = [](const std::string& path) -> Ptr<BorderClampConfig> {
            // An empty path clears the config, and GetRange then applies no curve margin on that
            // axis.
            return path.empty() ? nullptr : MapModuleResourceMgr::LoadResource<BorderClampConfig>(path);
        };
        state.borderClamp->xClampConfig = load(setting->xBorderClampConfigPath());
        state.borderClamp->zClampConfig = load(setting->zBorderClampConfigPath());
    }
    const std::vector<Ptr<CameraAction>> list = state.globalActions;
    for (const Ptr<CameraAction>& action : list) {
        // The new setting is already active at this point, so an action that asks the manager sees
        // the same one it is handed.
        action->OnCameraSettingChange(setting);
    }
    state.updatedCameraXRotation = setting->rotationXAngle();
    state.updatedCameraYRotation = setting->rotationYAngle();
    if (state.root) {
        // Turns the root at once, because Update reads the rotation back from it and would
        // otherwise overwrite the two values.
        state.root->SetRotation(Quaternion::Euler(state.updatedCameraXRotation, state.updatedCameraYRotation, 0));
    }
}

const std::shared_ptr<MapCameraSetting>& MapCameraMgr::cameraSetting()
{
    return State().active;
}

Ptr<KeepScaleConfig> MapCameraMgr::buildingScaleConfig()
{
    return State().active ? State().active->buildingScaleConfig() : nullptr;
}

float MapCameraMgr::GetCameraZoom(const std::string& cameraSettingName)
{
    const CameraState& state = State();
    const CameraHeightSetting* row = state.active ? state.active->GetCameraHeightSetting(cameraSettingName) : nullptr;
    const Ptr<Map> map = Map::currentMap();
    return row && map ? map->CalculateCameraZoom(row->cameraHeight) : 0;
}

void MapCameraMgr::ClearCameraMoveLookAtRange()
{
    if (State().borderClamp) {
        State().borderClamp->ClearLookAtRange();
    }
}

void MapCameraMgr::ClearCameraZoomRange()
{
    if (State().active) {
        State().active->ClearCustomCameraHeightRange();
    }
}

// ---- Heights and pose

float MapCameraMgr::currentMinimumHeight()
{
    const CameraState& state = State();
    // An explicit value wins over the setting; 0 cannot be one, as it marks the unset state.
    if (state.currentMinimumHeight != 0) {
        return state.currentMinimumHeight;
    }
    return state.active ? state.active->cameraMinHeight() : 0;
}

void MapCameraMgr::SetCurrentMinimumHeight(float height)
{
    State().currentMinimumHeight = height;
}

float MapCameraMgr::GetBouncingHeight()
{
    const CameraState& state = State();
    if (!state.active) {
        return 0;
    }
    // Looks at the raw field, not at currentMinimumHeight(): an unset 0 lies below a positive
    // world minimum and picks the city value. With a world minimum of 50, an explicit 30 gives the
    // city value and 60 the world value.
    return state.currentMinimumHeight < state.active->cameraWorldMapMinHeight() ? state.active->bouncingHeightCity()
                                                                                : state.active->bouncingHeightWorld();
}

float MapCameraMgr::currentMinimumHeightWithBouncing()
{
    return currentMinimumHeight() - GetBouncingHeight();
}

float MapCameraMgr::lastCameraHeight()
{
    return State().lastCameraHeight;
}

float MapCameraMgr::currentCameraHeight()
{
    return State().currentCameraHeight;
}

void MapCameraMgr::SetCurrentCameraHeight(float height)
{
    State().currentCameraHeight = height;
}

Vector3 MapCameraMgr::updatedCameraPosition()
{
    return State().updatedCameraPosition;
}

float MapCameraMgr::updatedCameraXRotation()
{
    return State().updatedCameraXRotation;
}

void MapCameraMgr::SetUpdatedCameraXRotation(float degrees)
{
    State().updatedCameraXRotation = degrees;
}

float MapCameraMgr::updatedCameraYRotation()
{
    return State().updatedCameraYRotation;
}

void MapCameraMgr::SetUpdatedCameraYRotation(float degrees)
{
    // A turn still in progress would overwrite the new yaw in the next Update.
    State().horizontalRotationUpdater.Cancel();
    State().updatedCameraYRotation = degrees;
}

float MapCameraMgr::updatedOrthographicSize()
{
    return State().updatedOrthographicSize;
}

void MapCameraMgr::SetUpdatedOrthographicSize(float size)
{
    State().updatedOrthographicSize = size;
}

Vector3 MapCameraMgr::cameraRotateCenter()
{
    return State().cameraRotateCenter;
}

void MapCameraMgr::SetCameraRotateCenter(Vector3 center)
{
    State().cameraRotateCenter = center;
}

void MapCameraMgr::UpdateRotateCenter()
{
    // Only raises the flag; MoveCamera does the work. Update lowers it before its actions run, so
    // a call counts when it comes from an action in the same frame.
    State().cameraRotateCenterDirty = true;
}

void MapCameraMgr::SetForceUpdate()
{
    // Makes the next Update run MoveCamera and tell the listener even if nothing moved. A call
    // made from that listener is cleared along with the request being served.
    State().forceUpdate = true;
}

// ---- Switches

bool MapCameraMgr::clampBorder()
{
    return State().clampBorder;
}

void MapCameraMgr::SetClampBorder(bool value)
{
    State().clampBorder = value;
}

bool MapCameraMgr::isMovingToTarget()
{
    return State().isMovingToTarget;
}

void MapCameraMgr::SetIsMovingToTarget(bool value)
{
    State().isMovingToTarget = value;
}

bool MapCameraMgr::freeRotation()
{
    return State().freeRotation;
}

void MapCameraMgr::SetFreeRotation(bool value)
{
    State().freeRotation = value;
}

const Ptr<CameraZoomCurveSetting>& MapCameraMgr::cameraZoomCurveSetting()
{
    return State().zoomCurveSetting;
}

void MapCameraMgr::SetCameraZoomCurveSetting(Ptr<CameraZoomCurveSetting> setting)
{
    State().zoomCurveSetting = std::move(setting);
}

bool MapCameraMgr::updateFarClipPlane()
{
    return State().enableUpdateFarClipPlane;
}

void MapCameraMgr::SetUpdateFarClipPlane(bool value)
{
    State().enableUpdateFarClipPlane = value;
}

bool MapCameraMgr::updateNearClipPlane()
{
    return State().enableUpdateNearClipPlane;
}

void MapCameraMgr::SetUpdateNearClipPlane(bool value)
{
    State().enableUpdateNearClipPlane = value;
}

void MapCameraMgr::SetNearClipPlaneSetting(Ptr<CameraClipPlaneSetting> setting)
{
    State().nearClipSetting = std::move(setting);
}

void MapCameraMgr::SetFarClipPlaneSetting(Ptr<CameraClipPlaneSetting> setting)
{
    State().farClipSetting = std::move(setting);
}

float MapCameraMgr::bounceRange()
{
    return State().borderClamp ? State().borderClamp->GetBounceRange() : State().bounceRange;
}

float MapCameraMgr::dragBounceShare()
{
    return State().dragBounceShare;
}

void MapCameraMgr::SetDragBounceShare(float share)
{
    State().dragBounceShare = std::max(0.0f, share);
}

void MapCameraMgr::SetBounceRange(float range)
{
    State().bounceRange = range;
    if (State().borderClamp) {
        State().borderClamp->SetBounceRange(range);
    }
}

float MapCameraMgr::bouncingTime()
{
    return CameraBounceController::bouncingTime();
}

void MapCameraMgr::SetBouncingTime(float seconds)
{
    CameraBounceController::SetBouncingTime(seconds);
}

bool MapCameraMgr::enableCameraXAngleChange()
{
    return State().enableCameraXAngleChange;
}

void MapCameraMgr::SetEnableCameraXAngleChange(bool enable)
{
    CameraState& state = State();
    state.enableCameraXAngleChange = enable;
    if (!enable) {
        // Needs SetCameraZoomCurveSetting beforehand: without curves the parameters stay as they
        // were, and curves assigned later are not passed on by that setter.
        SetCameraXAngleChangeParameter(nullptr, nullptr, 0, 0);
    } else if (state.zoomCurveSetting) {
        const CameraZoomCurveSetting& curves = *state.zoomCurveSetting;
        SetCameraXAngleChangeParameter(&curves.forwardDistanceCurveBelow, &curves.forwardDistanceCurveAbove,
                                       curves.curveMovementSplitHeight, curves.curveMovementMaxHeight);
    }
}

bool MapCameraMgr::hasCurveMovement()
{
    const Ptr<CameraZoomCurveSetting>& curves = State().zoomCurveSetting;
    // Curves without keys count as none; one filled curve is enough.
    return curves &&
           (!curves->forwardDistanceCurveBelow.keys.empty() || !curves->forwardDistanceCurveAbove.keys.empty());
}

void MapCameraMgr::SetStopFollowTargetWhenDragOrZoom(bool value)
{
    // 900 is the initial rank, past Drag at 700 and the combined zooms at 800; 400 lies below
    // those and below MayaZoom and Scroll too.
    State().typeToUpdateOrder[CameraActionType::FollowTarget] = value ? 900 : 400;
}

void MapCameraMgr::SetEnableBouncing(bool value)
{
    State().enableBouncing = value;
    // Forces the move, since a resting camera would not reach the clamp, where a bounce starts.
    State().forceUpdate = true;
}

// ---- Parts

const Ref<Node>& MapCameraMgr::MapCameraRoot()
{
    return State().root;
}

const Ptr<MapCameras>& MapCameraMgr::mapCameras()
{
    return State().mapCameras;
}

Ref<SphereCollider> MapCameraMgr::cameraCollider()
{
    return State().cameraCollider;
}

int32_t MapCameraMgr::GetActionUpdateOrder(CameraActionType type)
{
    const auto found = State().typeToUpdateOrder.find(type);
    return found == State().typeToUpdateOrder.end() ? 0 : found->second;
}

std::vector<Ptr<CameraAction>> MapCameraMgr::actions()
{
    // A copy, so callers may add or remove actions while walking it; the global ones come first.
    std::vector<Ptr<CameraAction>> all = State().globalActions;
    all.insert(all.end(), State().localActions.begin(), State().localActions.end());
    return all;
}

const std::vector<Ptr<CameraAction>>& MapCameraMgr::globalActions()
{
    return State().globalActions;
}

const std::vector<Ptr<CameraAction>>& MapCameraMgr::localActions()
{
    return State().localActions;
}

void MapCameraMgr::AddGlobalAction(const Ptr<CameraAction>& action)
{
    AddAction(State().globalActions, action);
}

void MapCameraMgr::AddLocalAction(const Ptr<CameraAction>& action)
{
    AddAction(State().localActions, action);
}

// ---- Events

CallbackId MapCameraMgr::AddCameraStartMoveToTargetCallback(Action<> callback)
{
    return State().startMoveToTarget.Add(std::move(callback));
}

void MapCameraMgr::RemoveCameraStartMoveToTargetCallback(CallbackId id)
{
    State().startMoveToTarget.Remove(id);
}

CallbackId MapCameraMgr::AddCameraStopMoveToTargetCallback(Action<> callback)
{
    return State().stopMoveToTarget.Add(std::move(callback));
}

void MapCameraMgr::RemoveCameraStopMoveToTargetCallback(CallbackId id)
{
    State().stopMoveToTarget.Remove(id);
}

void MapCameraMgr::InvokeStartMovingCallback()
{
    State().startMoveToTarget.Invoke();
}

void MapCameraMgr::OnCameraReachToTarget()
{
    // The check is on again before the callbacks run, so a callback that starts the next move can
    // switch it off and have it stay off.
    DisableCameraCollisionCheck(false);
    State().stopMoveToTarget.Invoke();
}

void MapCameraMgr::InterruptCameraMoveToTarget(CameraActionType)
{
    DisableCameraCollisionCheck(false);
    // Listeners of the stop event hear of an interruption just as of an arrival, and are not told
    // which it was.
    State().stopMoveToTarget.Invoke();
}

} // namespace QEL::Map
