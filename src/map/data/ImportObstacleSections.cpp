// What constrains movement and the camera: local and global obstacles, the camera collider and the region grid.

#include "base/text/Format.h"
#include "map/data/MapImport.h"
#include "map/utils/Readers.h"

namespace QEL::Map::config {

// The obstacle sections are mandatory, while the collider's may be absent. The region grid has a
// loader of its own and is not read from here.
void MapImport::LoadMapObstacles()
{
    LoadLocalObstacles();
    LoadGlobalObstacles();
    LoadCameraCollider();
}

void MapImport::LoadLocalObstacles()
{
    // Nothing of it is kept, but it must be whole.
    EnterRequired(MapDataSectionType::LocalObstacles);
    mReader.ReadInt32();
    mReader.ReadFloat();
    mReader.ReadFloat();
    // The count's argument is the least size of one element in bytes; here it is also the exact
    // size, so the same 4 gives the distance to skip.
    mReader.Skip(ReadCount(4) * 4);
    // 12 is the least a record takes: a number and two counts of 4 bytes each. A record with 3
    // items in its first list and 2 in its second takes 4 + (4 + 36) + (4 + 8) = 56.
    const size_t count = ReadCount(12);
    for (size_t i = 0; i < count; ++i) {
        mReader.ReadInt32();
        mReader.Skip(ReadCount(12) * 12);
        mReader.Skip(ReadCount(4) * 4);
    }
    Utils::ReadString(mReader);
}

void MapImport::LoadGlobalObstacles()
{
    EnterRequired(MapDataSectionType::GlobalObstacles);
    // Each later version adds its fields after those of the one before, so the returns below stop
    // where the data ends and leave the remaining fields as New made them.
    const int32_t version = mReader.ReadInt32();
    const Ptr<MapGlobalObstacleManager> obstacles = New<MapGlobalObstacleManager>();
    // The setting section never leaves the list of bindings empty.
    mEditorData->bindings.at(0)->globalObstacleManager = obstacles;
    obstacles->obstacleMaterialPath = Utils::ReadString(mReader);
    const Ptr<MeshData> mesh = New<MeshData>();
    const size_t vertexCount = ReadCount(12);
    mesh->obstacleVertices.reserve(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vector3 vertex = Utils::ReadVector3(mReader);
        // Obstacles are flat: the height is dropped, so (5, 2, 7) becomes (5, 7).
        mesh->obstacleVertices.emplace_back(vertex.x, vertex.z);
    }
    std::vector<int32_t> indices = Utils::ReadIntArray(mReader);
    if (!indices.empty()) {
        mesh->obstacleIntIndices = std::move(indices);
    }
    obstacles->meshes = {mesh};
    if (version < 2) {
        return;
    }
    const int32_t gridBytes = mReader.ReadInt32();
    // A size of zero or less means no grid bytes follow, but the grid size after them is stored
    // either way.
    if (gridBytes > 0) {
        obstacles->gridObstacles = mReader.ReadArray<uint8_t>(static_cast<size_t>(gridBytes));
    }
    obstacles->gridSize = mReader.ReadFloat();
    if (version < 3) {
        return;
    }
    mReader.Skip(16);
    obstacles->createObstacleMeshUV = mReader.ReadBool();
    // At least 8 bytes a mesh: the counts of its vertices and of its indices.
    const size_t meshCount = ReadCount(8);
    std::vector<Ptr<MeshData>> meshes;
    meshes.reserve(meshCount);
    for (size_t i = 0; i < meshCount; ++i) {
        const Ptr<MeshData> part = New<MeshData>();
        part->obstacleVertices = Utils::ReadVector2Array(mReader);
        part->obstacleShortIndices = mReader.ReadArray<uint16_t>(ReadCount(2));
        meshes.push_back(part);
    }
    // From version 3 this list replaces the single mesh set above, even when it is empty. These
    // meshes carry 16-bit indices, the earlier one 32-bit ones.
    obstacles->meshes = std::move(meshes);
    if (version < 4) {
        return;
    }
    obstacles->prefabPath = Utils::ReadString(mReader);
    if (version < 5) {
        return;
    }
    obstacles->yOffset = mReader.ReadFloat();
    if (version < 6) {
        return;
    }
    obstacles->outlineEdges.edges = Utils::ReadVector2IntList(mReader);
    obstacles->outlineEdges.edgeVertices = Utils::ReadVector2List(mReader);
}

void MapImport::LoadCameraCollider()
{
    if (!EnterOptional(MapDataSectionType::CameraCollider)) {
        return;
    }
    mReader.ReadInt32();
    if (!mReader.ReadBool()) {
        return;
    }
    // The collider is filled in place, so the editor data must already hold one; without the
    // section or with a false flag it keeps what it had.
    CameraCollider& collider = *mEditorData->cameraCollider;
    collider.vertices = Utils::ReadVector3Array(mReader);
    collider.indices = Utils::ReadIntArray(mReader);
}

void MapImport::LoadGridRegionSetting()
{
    EnterRequired(MapDataSectionType::GridRegionSetting);
    mReader.ReadInt32();
    if (!mReader.ReadBool()) {
        return;
    }
    const Ptr<GridRegionSetting> setting = New<GridRegionSetting>();
    setting->gridWidth = mReader.ReadFloat();
    setting->gridHeight = mReader.ReadFloat();
    setting->horizontalGridCount = mReader.ReadInt32();
    setting->verticalGridCount = mReader.ReadInt32();
    // The values are kept as their bytes, low byte first, just as they are stored.
    const size_t count = ReadCount(2);
    // Two bytes are taken for each value: 258 is kept as 2, then 1, and 300 values fill 600 bytes.
    const ByteSpan bytes = mReader.ReadSpan(count * 2);
    setting->gridData.assign(bytes.begin(), bytes.end());
    const size_t templateCount = ReadCount(5);
    setting->templates.reserve(templateCount);
    for (size_t i = 0; i < templateCount; ++i) {
        GridRegionTemplate regionTemplate;
        regionTemplate.color = Utils::ReadColor32(mReader);
        regionTemplate.type = mReader.ReadByte();
        setting->templates.push_back(regionTemplate);
    }
    // Set last, so the editor data gets a setting only once the whole section has been read.
    mEditorData->gridRegionSetting = setting;
}

} // namespace QEL::Map::config
