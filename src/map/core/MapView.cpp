/*
 * Builds the scene nodes of one map, moves its viewport and turns asset paths into nodes. The
 * constructor makes the root and the marker, then registers the view with the map; the pool calls
 * back into LoadGameObject when it needs an instance. Teardown is explicit: OnDestroy releases the
 * pool and the nodes, while the destructor adds no steps of its own.
 */
#include "map/core/MapView.h"

#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"
#include "map/data/TerramoldData.h"
#include "map/layers/MapCameraCollider.h"
#include "map/resource/MapModuleResourceMgr.h"

namespace QEL::Map {

// The pool's loader captures this, so it may run only while the view lives. Without editorData
// there is no collider and the curve keeps its default; when given, its cameraCollider and map
// must be set, as both are dereferenced unchecked.
MapView::MapView(const Ref<Map>& map, Vector3 viewCenter, Ptr<MapCameras> camera, bool isEditorMap,
                 const Ptr<config::TerramoldData>& editorData)
    : mMap(map),
      mCamera(std::move(camera)),
      mIsEditorMap(isEditorMap),
      mReusableGameObjectPool([this](const std::string& path) { return LoadGameObject(path); })
{
    mRoot = Node::Create(isEditorMap ? "MapRoot" : map->name());
    mPoolObjectRoot = Node::Create("Pool Objects");
    mViewCenter = Node::Create("View Center", mRoot);
    mViewCenter->SetActive(false);
    mViewCenter->SetPosition(viewCenter);
    // The root and the marker exist by now, but the collider and the curve are filled in after
    // this call.
    map->SetView(Ptr<MapView>(this));
    if (editorData) {
        const config::CameraCollider& collider = *editorData->cameraCollider;
        if (!collider.vertices.empty()) {
            mCameraCollider = std::make_unique<MapCameraCollider>(collider.vertices, collider.indices, mRoot);
        }
        mViewportExtendedSizeCurve = editorData->map->viewportExtendedSizeCurve;
    }
}

MapView::~MapView() = default;

void MapView::OnDestroy()
{
    // The pool goes first, while the nodes are still there; the marker then goes before the root
    // that is its parent.
    mReusableGameObjectPool.OnDestroy();
    Destroy(mViewCenter);
    mViewCenter = nullptr;
    Destroy(mRoot);
    mRoot = nullptr;
    Destroy(mPoolObjectRoot);
    mPoolObjectRoot = nullptr;
    if (mCameraCollider) {
        mCameraCollider->OnDestroy();
        mCameraCollider.reset();
    }
    mMapObjectViews.clear();
}

void MapView::SetCameraColliderActive(bool active)
{
    if (mCameraCollider) {
        mCameraCollider->SetActive(active);
    }
}

void MapView::MoveViewport(Vector3 offset, bool moveCamera)
{
    if (moveCamera && mCamera && mCamera->transform()) {
        mCamera->transform()->SetPosition(mCamera->transform()->Position() + offset);
    }
    if (mViewCenter) {
        // The marker keeps its height: an offset of (3, 5, 2) moves the camera by all three parts
        // but the marker by (3, 0, 2).
        mViewCenter->SetPosition(mViewCenter->Position() + Vector3(offset.x, 0, offset.z));
    }
}

Ref<Node> MapView::LoadGameObject(const std::string& path)
{
    Ref<Node> object;
    // This name makes a plain node without touching any asset. An empty path skips the load too,
    // and its null ends in the error model below.
    if (path == "_Dummy") {
        object = Node::Create("Dummy");
    } else if (!path.empty()) {
        object = MapModuleResourceMgr::LoadGameObject(path);
    }
    return object ? object : CreateErrorModel(path);
}

Ref<Node> MapView::CreateErrorModel(const std::string& path)
{
    Ref<Node> model = Node::Create(path);
    return model;
}

void MapView::AddMapObjectView(int32_t id, const Ptr<Object>& view)
{
    mMapObjectViews[id] = view;
}

void MapView::RemoveMapObjectView(int32_t id, const Ptr<Object>&)
{
    mMapObjectViews.erase(id);
}

void MapView::ClearCachedGameObjects(const std::string& prefabPath)
{
    mReusableGameObjectPool.Clear(prefabPath);
}

} // namespace QEL::Map
