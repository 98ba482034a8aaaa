#pragma once

#include "base/math/Curve.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/layers/GameObjectPool.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace QEL::Map {

class Map;
class MapCameraCollider;
class MapCameras;

namespace config {
class TerramoldData;
} // namespace config

/// The scene side of one map: the root under which the layers put their objects, the view-centre marker, the camera
/// collider, the shared pool of reusable instances and the views of map objects by id. Main thread.
class MapView : public Object
{
public:
    MapView(const Ref<Map>& map, Vector3 viewCenter, Ptr<MapCameras> camera, bool isEditorMap,
            const Ptr<config::TerramoldData>& editorData);
    ~MapView() override;

    virtual void OnDestroy();
    void SetCameraColliderActive(bool active);
    void MoveViewport(Vector3 offset, bool moveCamera);
    /// Never none: an asset that does not load gives an error model named by the path.
    Ref<Node> LoadGameObject(const std::string& path);
    Ref<Node> CreateErrorModel(const std::string& path);
    /// Replaces an earlier view of the id.
    void AddMapObjectView(int32_t id, const Ptr<Object>& view);
    void RemoveMapObjectView(int32_t id, const Ptr<Object>& view);
    void ClearCachedGameObjects(const std::string& prefabPath);

    const Ref<Node>& root() const { return mRoot; }
    const Ref<Node>& viewCenterMarker() const { return mViewCenter; }
    const Ptr<MapCameras>& camera() const { return mCamera; }
    GameObjectPool& reusableGameObjectPool() { return mReusableGameObjectPool; }
    const GameObjectPool& reusableGameObjectPool() const { return mReusableGameObjectPool; }
    const MapCameraCollider* cameraCollider() const { return mCameraCollider.get(); }
    const Curve& viewportExtendedSizeCurve() const { return mViewportExtendedSizeCurve; }

private:
    Ref<Map> mMap;
    Ptr<MapCameras> mCamera;
    bool mIsEditorMap = false;
    Ref<Node> mRoot;
    Ref<Node> mViewCenter;
    Ref<Node> mPoolObjectRoot;
    GameObjectPool mReusableGameObjectPool;
    std::unique_ptr<MapCameraCollider> mCameraCollider;
    std::unordered_map<int32_t, Ptr<Object>> mMapObjectViews;
    Curve mViewportExtendedSizeCurve;
};

} // namespace QEL::Map
