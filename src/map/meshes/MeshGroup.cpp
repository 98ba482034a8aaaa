/*
 * Sorts map decorations into groups that share a mesh and a material, and draws the instances of a
 * group together. AddOrGetGroup turns an asset into group indices; a MeshGroup holds one group's
 * config and collects the transforms to draw. With culling on, Draw uses the list left by the last
 * Cull, so Cull has to run after instances change and before Draw. Objects are held as plain
 * pointers and asked for their id and bounds later, so they must stay alive until removed.
 */
#include "map/meshes/MeshGroup.h"

#include "core/log/D.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "map/data/MapCoreDef.h"
#include "map/geometry/GeometricAlgorithm.h"
#include "map/layers/IMapObjectData.h"
#include "map/meshes/MeshInstanceShadow.h"

namespace QEL::Map {
namespace {

/// The mesh and material of a node that one instanced draw can show, or false.
bool SingleMesh(const Ref<Node>& node, Ptr<Mesh>& mesh, Ptr<Material>& material)
{
    const Ref<MeshRenderer> renderer = node->GetComponent<MeshRenderer>();
    if (!renderer || !renderer->SharedMesh() || renderer->SharedMesh()->SubMeshCount() > 1) {
        return false;
    }
    // The draw call takes a single material, so a second slot or an empty one rules the node out,
    // and both outputs are then left untouched.
    if (renderer->SharedMaterials().size() != 1 || !renderer->SharedMaterials().front()) {
        return false;
    }
    mesh = renderer->SharedMesh();
    material = renderer->SharedMaterials().front();
    return true;
}

bool HasRendererBelow(const Ref<Node>& node, bool includeSelf)
{
    for (const Ref<Renderer>& renderer : node->GetComponentsInChildren<Renderer>(true)) {
        if (includeSelf || renderer->GetNode() != node) {
            return true;
        }
    }
    return false;
}

} // namespace

void MeshGroupConfigData::AddOrGetGroup(const std::string& prefabPath, const Ref<Node>& prefab, int32_t& groupIndex,
                                        int32_t& shadowGroupIndex)
{
    groupIndex = shadowGroupIndex = -1;
    if (!prefab) {
        D::Error("invalid prefab {0}", prefabPath);
        return;
    }
    Ptr<Mesh> mesh;
    Ptr<Material> material;
    if (!SingleMesh(prefab, mesh, material)) {
        return;
    }
    int32_t shadowLayer = MapCoreDef::MAP_SHADOW_LAYER();
    Ptr<Mesh> shadowMesh;
    Ptr<Material> shadowMaterial;
    Ref<Node> shadowChild;
    // A lone child is accepted either as the marked shadow mesh or as a subtree without renderers.
    // With no child or several, nothing below the root may render, since the instanced draw would
    // leave that part of the asset out.
    if (prefab->ChildCount() == 1) {
        shadowChild = prefab->GetChild(0);
        shadowLayer = shadowChild->Layer();
        if (shadowChild->GetComponent<MeshInstanceShadow>()) {
            if (const Ref<MeshRenderer> renderer = shadowChild->GetComponent<MeshRenderer>()) {
                shadowMesh = renderer->SharedMesh();
                shadowMaterial = renderer->SharedMaterial();
            }
        } else if (HasRendererBelow(shadowChild, true)) {
            return;
        }
    } else if (HasRendererBelow(prefab, false)) {
        return;
    }
    // The group casts shadows when the root's layer equals the lone child's layer or, without a
    // lone child, the map's shadow layer.
    groupIndex = GetOrAddImpl(mesh, material, prefab->Layer() == shadowLayer, prefab->Layer());
    if (shadowMesh && shadowMaterial) {
        shadowGroupIndex = GetOrAddImpl(shadowMesh, shadowMaterial, false, shadowChild->Layer());
    }
}

// Searches by mesh and material alone: a later match keeps the layer and shadow flag of the first.
// New groups go at the end, so indices handed out before keep their meaning.
int32_t MeshGroupConfigData::GetOrAddImpl(const Ptr<Mesh>& mesh, const Ptr<Material>& material, bool castShadow,
                                          int32_t layer)
{
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].mesh == mesh && groups[i].material == material) {
            return static_cast<int32_t>(i);
        }
    }
    groups.push_back({.mesh = mesh, .material = material, .layer = layer, .castShadow = castShadow});
    return static_cast<int32_t>(groups.size() - 1);
}

bool MeshGroup::Set::Add(IMapObjectData* objData, const Matrix4x4& transform)
{
    if (mTransforms.size() >= kMaxInstancesPerSet) {
        return false;
    }
    mTransforms.push_back(transform);
    mObjects.push_back(objData);
    return true;
}

bool MeshGroup::Set::Remove(int32_t id)
{
    for (size_t i = 0; i < mObjects.size(); ++i) {
        if (mObjects[i]->GetEntityID() == id) {
            // Both lists change in step, so that index i still pairs an object with its transform.
            // Removing A from A, B, C leaves C, B, so positions must not be remembered outside.
            mTransforms[i] = mTransforms.back();
            mObjects[i] = mObjects.back();
            mTransforms.pop_back();
            mObjects.pop_back();
            return true;
        }
    }
    return false;
}

void MeshGroup::Set::Cull(std::span<const Plane> frustumPlanes)
{
    mCulledTransforms.clear();
    for (size_t i = 0; i < mObjects.size(); ++i) {
        if (GeometricAlgorithm::RectInFrustum(frustumPlanes, mObjects[i]->GetWorldBounds())) {
            mCulledTransforms.push_back(mTransforms[i]);
        }
    }
}

MeshGroup::MeshGroup(MeshGroupConfig config, bool enableCull)
    : mConfig(std::move(config)), mSets{Set(enableCull), Set(enableCull)}
{}

// The second set takes over once the first holds 1023, so a group takes 2046 instances and then
// returns false. A place freed in the first set is filled again before the second grows.
bool MeshGroup::Add(IMapObjectData* objData, const Matrix4x4& transform)
{
    return mSets[0].Add(objData, transform) || mSets[1].Add(objData, transform);
}

bool MeshGroup::Remove(int32_t id)
{
    return mSets[0].Remove(id) || mSets[1].Remove(id);
}

void MeshGroup::Cull(std::span<const Plane> frustumPlanesInWorldSpace)
{
    for (Set& set : mSets) {
        set.Cull(frustumPlanesInWorldSpace);
    }
}

void MeshGroup::Draw() const
{
    if (!mConfig.IsDrawable() || !mConfig.mesh || !mConfig.material) {
        return;
    }
    for (const Set& set : mSets) {
        if (!set.transforms().empty()) {
            Graphics::DrawMeshInstanced(mConfig.mesh, 0, mConfig.material, set.transforms(), mConfig.layer, {},
                                        mConfig.castShadow ? engine::ShadowCastingMode::On
                                                           : engine::ShadowCastingMode::Off);
        }
    }
}

} // namespace QEL::Map
