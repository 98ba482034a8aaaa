/*
 * Turns each change of a decoration object's active state into work on one of two stores. A
 * negative mesh group index leads to a scene object, kept by view id and counted, so that several
 * data objects can share one; any other index leads to instances in mesh groups, kept by mesh and
 * material. Show and hide pick the path by the same test, so the index must not change while an
 * object is shown. Modifiers act on the scene object path alone, while the instances wait for
 * DrawMeshes, which culls before it draws.
 */
#include "map/layers/TileGridObjectLayerView2.h"

#include "core/log/D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"
#include "map/layers/DecorationObjectModifiers.h"
#include "map/layers/GameObjectPool.h"
#include "map/layers/TileGridObjectLayerData2.h"
#include "map/meshes/MeshGroup.h"

namespace QEL::Map {
namespace {

/// The group kept for tests of a layer without any configuration at all.
constexpr int32_t kNoConfiguration = -2;

} // namespace

void GameObjectView::OnDestroy()
{
    if (mGameObject) {
        Destroy(mGameObject);
    }
    // Cleared so that a second call finds nothing left to destroy.
    mGameObject = nullptr;
}

void GameObjectView::SetScale(Vector3 scale)
{
    if (mGameObject) {
        mGameObject->SetLocalScale(scale);
    }
}

TileGridObjectLayerView2::TileGridObjectLayerView2(const Ptr<TileGridObjectLayerData2>& layerData, bool asyncLoading)
    : MapLayerView(Ptr<MapLayerData>(layerData), asyncLoading),
      mGameObjectViewPool(3000, [] { return std::make_unique<GameObjectView>(); })
{}

TileGridObjectLayerView2::~TileGridObjectLayerView2() = default;

TileGridObjectLayerData2& TileGridObjectLayerView2::data() const
{
    return *mLayerData.As<TileGridObjectLayerData2>();
}

void TileGridObjectLayerView2::OnDestroy()
{
    MapLayerView::OnDestroy();
    // Scene objects still shown here are destroyed, not handed back to the map's shared pool.
    for (auto& [viewID, view] : mGameObjectViews) {
        view->OnDestroy();
    }
    mGameObjectViews.clear();
    mMeshGroups.clear();
}

void TileGridObjectLayerView2::PostLoad()
{
    // The order of the options becomes the order in which the modifiers are called on show and
    // hide.
    for (const config::DecorationObjectModifierOption& option : data().decorationObjectModifierOptions()) {
        if (!option.exported) {
            continue;
        }
        if (const Ptr<DecorationObjectModifier> modifier = DecorationObjectModifierFactory::Create(option.name)) {
            AddObjectModifier(modifier);
        }
    }
}

void TileGridObjectLayerView2::AddObjectModifier(const Ptr<DecorationObjectModifier>& modifier)
{
    if (!modifier) {
        return;
    }
    // A material modifier is kept twice: in the list for show and hide, and by its own type so
    // that OnObjectMaterialChange reaches it without a search. If several are added, the last one
    // answers material changes, though all stay in the list.
    if (const Ptr<DecorationObjectModifierChangeMaterial> changeMaterial =
            modifier.As<DecorationObjectModifierChangeMaterial>()) {
        mObjectModifierChangeMaterial = changeMaterial;
    }
    mObjectModifiers.push_back(modifier);
}

// ---- Show and hide

void TileGridObjectLayerView2::OnObjectActiveStateChange(TileObjectData2& data)
{
    if (data.IsObjActive()) {
        ShowObject(data);
    } else {
        HideObject(data);
    }
}

void TileGridObjectLayerView2::ShowObject(TileObjectData2& data)
{
    if (data.meshGroupIndex() < 0) {
        ShowGameObjectView(data);
    } else {
        ShowMeshView(data);
    }
}

void TileGridObjectLayerView2::HideObject(TileObjectData2& data)
{
    if (data.meshGroupIndex() < 0) {
        HideGameObjectView(data);
    } else {
        HideMeshView(data);
    }
}

void TileGridObjectLayerView2::Place(TileObjectData2& data, const Ref<Node>& gameObject) const
{
    const TileGridObjectLayerData2& layer = this->data();
    if (layer.yRotation() != 0) {
        // The layer's rotation stands on the left, so the object's own rotation applies first and
        // the layer's turn comes after it.
        gameObject->SetLocalPosition(layer.ToRotatedSpace(data.GetPosition()));
        gameObject->SetLocalRotation(layer.rotation() * data.GetRotation());
    } else {
        gameObject->SetLocalPosition(data.GetPosition());
        gameObject->SetLocalRotation(data.GetRotation());
    }
    gameObject->SetLocalScale(data.GetScale());
    gameObject->SetParent(mRoot, false);
}

void TileGridObjectLayerView2::ShowGameObjectView(TileObjectData2& data)
{
    // Two objects with view id 7 share one node: the first show sets the count to 1, the second
    // only raises it to 2. The first hide brings it to 1 and stops there, the second reaches 0 and
    // lets the node go.
    const auto found = mGameObjectViews.find(data.viewID());
    if (found != mGameObjectViews.end()) {
        ++found->second->mActiveGridCount;
        return;
    }
    GameObjectPool* pool = GameObjectPool::Of(this->data().map());
    const Ref<Node> gameObject = pool ? pool->Require(data.prefabPath()) : nullptr;
    // Nothing is recorded on failure, so the next show of this view id tries the pool again.
    if (!gameObject) {
        return;
    }
    std::unique_ptr<GameObjectView> view = mGameObjectViewPool.Require();
    view->mActiveGridCount = 1;
    view->mGameObject = gameObject;
    view->mPrefabPath = data.prefabPath();
    gameObject->SetActive(true);
    // Stored before the modifiers run, so that one calling GetGameObject already finds the node.
    // The move leaves the local view empty, which is why the code below uses gameObject.
    mGameObjectViews.emplace(data.viewID(), std::move(view));
    // Placed first: a modifier may look at where the object stands.
    Place(data, gameObject);
    // Loops over a copy, since a modifier that calls AddObjectModifier from its callback would
    // otherwise invalidate the iteration. One added that way takes part from the next show on.
    const std::vector<Ptr<DecorationObjectModifier>> modifiers = mObjectModifiers;
    for (const Ptr<DecorationObjectModifier>& modifier : modifiers) {
        modifier->OnShowObject(data, gameObject, this->data());
    }
}

void TileGridObjectLayerView2::HideGameObjectView(TileObjectData2& data)
{
    const auto found = mGameObjectViews.find(data.viewID());
    if (found == mGameObjectViews.end() || !found->second->OnHide()) {
        return;
    }
    // Ownership moves here before the map entry goes, as the node and its path are needed below.
    // While the modifiers run, GetGameObject already returns none for this view id.
    std::unique_ptr<GameObjectView> view = std::move(found->second);
    mGameObjectViews.erase(found);
    const std::vector<Ptr<DecorationObjectModifier>> modifiers = mObjectModifiers;
    for (const Ptr<DecorationObjectModifier>& modifier : modifiers) {
        modifier->OnHideObject(data, view->mGameObject, this->data());
    }
    if (GameObjectPool* pool = GameObjectPool::Of(this->data().map())) {
        // The path comes from the view, not from the data: it names the template the node was
        // taken for, and the pool must get the node back under that same path.
        pool->Release(view->mPrefabPath, view->mGameObject);
    }
    view->mGameObject = nullptr;
    mGameObjectViewPool.Release(std::move(view));
}

void TileGridObjectLayerView2::ShowMeshView(TileObjectData2& data)
{
    DoShowMeshView(data.meshGroupIndex(), data);
    // Many calls may end at once here: a shadow index of -1 is ignored by DoShowMeshView, so such
    // an object gets only its main instance.
    DoShowMeshView(data.meshShadowGroupIndex(), data);
}

void TileGridObjectLayerView2::HideMeshView(TileObjectData2& data)
{
    DoHideMeshView(data.meshGroupIndex(), data);
    DoHideMeshView(data.meshShadowGroupIndex(), data);
}

void TileGridObjectLayerView2::DoShowMeshView(int32_t groupIndex, TileObjectData2& data)
{
    if (groupIndex < 0) {
        return;
    }
    const Ptr<MeshGroupConfigData>& groups = this->data().meshGroupConfigData();
    // With three groups, indices 0 to 2 pass and 3 is reported, once per index. Without any
    // configuration all indices share the one key kNoConfiguration, which cannot clash with a real
    // index because negative ones have returned above.
    if (!groups || static_cast<size_t>(groupIndex) >= groups->groups.size()) {
        // A template that names a group which the layer does not have draws nothing.
        if (mReportedGroups.insert(groups ? groupIndex : kNoConfiguration).second) {
            D::Error("the decoration layer {0} has no mesh group {1} for {2}", this->data().name(), groupIndex,
                     data.prefabPath());
        }
        return;
    }
    const MeshGroupConfig& config = groups->groups[static_cast<size_t>(groupIndex)];
    const MeshKey key(config.mesh.Get(), config.material.Get());
    // Configurations with the same mesh and material share one group, built from whichever is
    // shown first. The lookup inserts an empty slot for a new key, filled just below.
    std::unique_ptr<MeshGroup>& group = mMeshGroups[key];
    if (!group) {
        group = std::make_unique<MeshGroup>(config, this->data().enableFrustumCullMeshInstance());
    }
    group->Add(&data, Matrix4x4::TRS(data.GetPosition(), data.GetRotation(), data.GetScale()));
}

void TileGridObjectLayerView2::DoHideMeshView(int32_t groupIndex, TileObjectData2& data)
{
    const Ptr<MeshGroupConfigData>& groups = this->data().meshGroupConfigData();
    // The same limits as in DoShowMeshView, but silent, since the show has already reported a bad
    // index.
    if (groupIndex < 0 || !groups || static_cast<size_t>(groupIndex) >= groups->groups.size()) {
        return;
    }
    const MeshGroupConfig& config = groups->groups[static_cast<size_t>(groupIndex)];
    const auto found = mMeshGroups.find(MeshKey(config.mesh.Get(), config.material.Get()));
    // Instances are removed by the object's own id, not by its view id. The group stays in the map
    // even when empty, ready for the next show.
    if (found != mMeshGroups.end()) {
        found->second->Remove(data.id());
    }
}

// ---- The other callbacks

void TileGridObjectLayerView2::OnObjectScaleChange(TileObjectData2& data)
{
    const auto found = mGameObjectViews.find(data.viewID());
    if (found != mGameObjectViews.end()) {
        found->second->SetScale(data.GetScale());
    }
}

void TileGridObjectLayerView2::OnObjectMaterialChange(int32_t viewID, int32_t mtlType)
{
    const auto found = mGameObjectViews.find(viewID);
    if (found != mGameObjectViews.end() && mObjectModifierChangeMaterial) {
        mObjectModifierChangeMaterial->ChangeObjectMaterial(found->second->mGameObject, mtlType);
    }
}

void TileGridObjectLayerView2::OnObjectTypeChange(TileObjectData2& data)
{
    const auto found = mGameObjectViews.find(data.viewID());
    if (found == mGameObjectViews.end()) {
        D::Error("not supported for mesh instancing");
        return;
    }
    GameObjectView& view = *found->second;
    GameObjectPool* pool = GameObjectPool::Of(this->data().map());
    if (!pool) {
        return;
    }
    // Must come before the path is overwritten, as the old node belongs to the old path. The view
    // keeps its count, so the hides still to come balance the earlier shows.
    pool->Release(view.mPrefabPath, view.mGameObject);
    view.mGameObject = pool->Require(data.prefabPath());
    view.mPrefabPath = data.prefabPath();
    if (view.mGameObject) {
        view.mGameObject->SetActive(true);
        Place(data, view.mGameObject);
    }
}

Ref<Node> TileGridObjectLayerView2::GetGameObject(int32_t viewID) const
{
    const auto found = mGameObjectViews.find(viewID);
    return found == mGameObjectViews.end() ? nullptr : found->second->mGameObject;
}

// ---- Drawing

void TileGridObjectLayerView2::DrawMeshes()
{
    // The layer data is tested first because data() dereferences it.
    if (mLayerData && data().enableFrustumCullMeshInstance()) {
        Cull();
    }
    for (const auto& [key, group] : mMeshGroups) {
        DrawMeshesInGroup(*group);
    }
}

void TileGridObjectLayerView2::Cull()
{
    const Ptr<Map> map = Map::currentMap();
    const Ptr<MapCameras> cameras = map ? map->camera() : nullptr;
    const Ref<Camera> camera = cameras ? cameras->firstCamera() : nullptr;
    // Without a camera no group is touched, so each keeps the result of its last culling.
    if (!camera) {
        return;
    }
    const std::array<Plane, 6> planes = camera->ViewFrustum().Planes;
    for (const auto& [key, group] : mMeshGroups) {
        group->Cull(planes);
    }
}

void TileGridObjectLayerView2::DrawMeshesInGroup(const MeshGroup& group) const
{
    group.Draw();
}

size_t TileGridObjectLayerView2::meshInstanceCount() const
{
    size_t count = 0;
    for (const auto& [key, group] : mMeshGroups) {
        for (const MeshGroup::Set& set : group->sets()) {
            // An object with separate main and shadow groups counts once in each.
            count += set.objects().size();
        }
    }
    return count;
}

} // namespace QEL::Map
