#pragma once

#include "base/math/Matrix4x4.h"
#include "base/math/Plane.h"
#include "engine/assets/Asset.h"
#include "map/Fwd.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Material;
class Mesh;
} // namespace engine

namespace QEL::Map {

class IMapObjectData;

/// One kind of decoration drawn by instancing: a mesh with its material, the layer to draw in and its shadow.
struct MeshGroupConfig
{
    Ptr<Mesh> mesh;
    Ptr<Material> material;
    int32_t layer = 0;
    bool castShadow = false;
    bool mDraw = true;

    bool IsDrawable() const { return mDraw; }
};

/// The instancing groups of a map, by index.
class MeshGroupConfigData final : public Asset
{
public:
    /// The group of an asset that can be drawn by instancing, and of its separate shadow mesh; -1 for none. Assets
    /// with more than one sub-mesh or material, or with renderers below the root but for a shadow child, have none.
    void AddOrGetGroup(const std::string& prefabPath, const Ref<Node>& prefab, int32_t& groupIndex,
                       int32_t& shadowGroupIndex);

    std::vector<MeshGroupConfig> groups;

private:
    int32_t GetOrAddImpl(const Ptr<Mesh>& mesh, const Ptr<Material>& material, bool castShadow, int32_t layer);
};

/// The instances of one group: up to 1023 transforms per draw call, in two sets. Main thread.
class MeshGroup
{
public:
    static constexpr size_t kMaxInstancesPerSet = 1023;

    class Set
    {
    public:
        explicit Set(bool enableCull) : mEnableCull(enableCull) {}

        /// False when the set is full.
        bool Add(IMapObjectData* objData, const Matrix4x4& transform);
        /// The last entry fills the hole.
        bool Remove(int32_t id);
        void Cull(std::span<const Plane> frustumPlanes);
        /// The culled ones when culling is on, else all.
        const std::vector<Matrix4x4>& transforms() const { return mEnableCull ? mCulledTransforms : mTransforms; }
        const std::vector<IMapObjectData*>& objects() const { return mObjects; }

    private:
        std::vector<Matrix4x4> mTransforms;
        std::vector<IMapObjectData*> mObjects;
        std::vector<Matrix4x4> mCulledTransforms;
        bool mEnableCull = false;
    };

    MeshGroup(MeshGroupConfig config, bool enableCull);

    bool Add(IMapObjectData* objData, const Matrix4x4& transform);
    bool Remove(int32_t id);
    void Cull(std::span<const Plane> frustumPlanesInWorldSpace);
    /// One instanced draw per set that has transforms, unless the group is not drawn.
    void Draw() const;

    const std::array<Set, 2>& sets() const { return mSets; }
    const MeshGroupConfig& config() const { return mConfig; }

private:
    MeshGroupConfig mConfig;
    std::array<Set, 2> mSets;
};

} // namespace QEL::Map
