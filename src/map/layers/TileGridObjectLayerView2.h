#pragma once

#include "base/math/Vector3.h"
#include "map/layers/MapLayerView.h"
#include "map/utils/ObjectPool.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace QEL::Map {

class DecorationObjectModifier;
class DecorationObjectModifierChangeMaterial;
class GameObjectPool;
class MeshGroup;
class TileGridObjectLayerData2;
class TileObjectData2;

/// The scene object that shows one view id, with how many live objects ask for it.
class GameObjectView
{
public:
    /// True when this was the last request, so that the scene object can go.
    bool OnHide() { return --mActiveGridCount == 0; }
    void OnDestroy();
    void SetScale(Vector3 scale);

    std::string mPrefabPath;
    Ref<Node> mGameObject;
    int32_t mActiveGridCount = 0;
};

/// The view of the decoration layer: each visible decoration object as a scene object from the map's shared pool,
/// shared by the live objects of one view id, or as one instance of a mesh group, drawn each frame. Modifiers change
/// scene objects as they show and hide. Main thread.
class TileGridObjectLayerView2 final : public MapLayerView
{
public:
    TileGridObjectLayerView2(const Ptr<TileGridObjectLayerData2>& layerData, bool asyncLoading);
    ~TileGridObjectLayerView2() override;

    void OnDestroy() override;
    void SetZoom(float /*zoom*/, bool /*lodChanged*/) override {}
    void ReloadVisibleViews() override {}
    /// Makes the modifiers that the layer's options export.
    void PostLoad() override;

    // ---- The data's callbacks

    void OnObjectActiveStateChange(TileObjectData2& data);
    void OnObjectScaleChange(TileObjectData2& data);
    void OnObjectTypeChange(TileObjectData2& data);
    void OnObjectMaterialChange(int32_t viewID, int32_t mtlType);

    void ShowObject(TileObjectData2& data);
    void HideObject(TileObjectData2& data);
    void ShowGameObjectView(TileObjectData2& data);
    void HideGameObjectView(TileObjectData2& data);
    void ShowMeshView(TileObjectData2& data);
    void HideMeshView(TileObjectData2& data);
    void DoShowMeshView(int32_t groupIndex, TileObjectData2& data);
    void DoHideMeshView(int32_t groupIndex, TileObjectData2& data);

    /// None without a scene object for the view id.
    Ref<Node> GetGameObject(int32_t viewID) const;
    void AddObjectModifier(const Ptr<DecorationObjectModifier>& modifier);
    const std::vector<Ptr<DecorationObjectModifier>>& objectModifiers() const { return mObjectModifiers; }

    /// Each frame: culls the instances when the layer asks for it, then draws every group.
    void DrawMeshes();
    void Cull();
    void DrawMeshesInGroup(const MeshGroup& group) const;

    size_t gameObjectViewCount() const { return mGameObjectViews.size(); }
    /// Instances of every group, for tests and the debugging view.
    size_t meshInstanceCount() const;

private:
    using MeshKey = std::pair<const void*, const void*>;

    TileGridObjectLayerData2& data() const;
    void Place(TileObjectData2& data, const Ref<Node>& gameObject) const;

    std::unordered_map<int32_t, std::unique_ptr<GameObjectView>> mGameObjectViews;
    ObjectPool<std::unique_ptr<GameObjectView>> mGameObjectViewPool;
    std::vector<Ptr<DecorationObjectModifier>> mObjectModifiers;
    Ptr<DecorationObjectModifierChangeMaterial> mObjectModifierChangeMaterial;
    std::map<MeshKey, std::unique_ptr<MeshGroup>> mMeshGroups;
    /// Groups whose configuration could not be used, told once each.
    std::unordered_set<int32_t> mReportedGroups;
};

} // namespace QEL::Map
