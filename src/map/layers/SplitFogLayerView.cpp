/*
 * Turns the data's callbacks into scene objects: tiles and quads at the finest level, one masked
 * plane at coarser ones. The constructor builds what they share, such as the quad mesh, the plane
 * with its mask texture and a hidden selection object. Tile and rectangle calls must pass
 * CanControlInPlaneLOD, then take or return objects: tiles through the map view's pool, quads
 * through a pool kept here. Mask changes are written at any level, since only OnLODChange decides
 * whether the plane is seen.
 */
#include "map/layers/SplitFogLayerView.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/core/MapView.h"
#include "map/layers/GameObjectPool.h"
#include "map/layers/SplitFogLayerData.h"
#include "map/resource/MapModuleResourceMgr.h"

namespace QEL::Map {
namespace {

// Lower left, upper left, upper right, lower right: the order in which UpdateSelection adds a
// tile's vertices.
const std::vector<Vector2> kDefaultTileUVs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

Ref<MeshRenderer> RendererOf(const Ref<Node>& node)
{
    return node ? node->GetComponentInChildren<MeshRenderer>(true) : Ref<MeshRenderer>();
}

} // namespace

SplitFogLayerView::SplitFogLayerView(const Ptr<SplitFogLayerData>& layerData, bool asyncLoading)
    : MapLayerView(Ptr<MapLayerData>(layerData), asyncLoading)
{
    const Ref<Map>& map = layerData->map();
    if (map && map->view()) {
        // Borrowed from the map's view, not owned. Without a view it stays null and ShowTile draws
        // nothing.
        mObjectPool = &map->view()->reusableGameObjectPool();
    }
    const bool game = !map || !map->isEditorMode();
    if (game) {
        CreateMesh();
    }
    // The root must be raised before the plane is hung under it. The plane keeps its world
    // position when parented, so raising the root from 0 to 5 afterwards would carry it from 5 to
    // 10.
    OnFogHeightChange();
    CreateLODPlane();
    if (game) {
        for (int32_t k = 1; k <= 15; ++k) {
            mTileAtlasUVs[static_cast<size_t>(k)] = GetTileAtlasUV(data().GetAssetPath(k));
        }
        InitSelectionData(data().selectionMaterialPath());
    }
}

SplitFogLayerData& SplitFogLayerView::data() const
{
    return static_cast<SplitFogLayerData&>(*mLayerData);
}

// ---- Building

void SplitFogLayerView::CreateMesh()
{
    if (mPlaneMesh) {
        return;
    }
    mPlaneMesh = New<Mesh>();
    // A square of side 1 centred on its origin, so CreateRect can use a rectangle's size as scale
    // and its centre as position: 120 by 60 metres puts the sides 60 and 30 metres from the
    // centre.
    mPlaneMesh->SetVertices({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}});
    // Both sub-meshes hold the same two triangles, so the prefab's first two materials each cover
    // the whole quad.
    mPlaneMesh->SetSubMeshCount(2);
    mPlaneMesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    mPlaneMesh->SetTriangles({0, 1, 2, 0, 2, 3}, 1);
    // The closed tile's look, stretched over the rectangle.
    if (const Ref<MeshRenderer> full = RendererOf(MapModuleResourceMgr::LoadPrefab(data().GetAssetPath(15)))) {
        if (full->SharedMesh()) {
            // Values are matched to vertices by index, so there must be four, in the corner order
            // used above.
            for (int set = 0; set < 2; ++set) {
                if (full->SharedMesh()->Uvs(set).size() == 4) {
                    mPlaneMesh->SetUvs(set, full->SharedMesh()->Uvs(set));
                }
            }
        }
        mPlaneMaterials = full->SharedMaterials();
    }
    mPlaneMesh->RecalculateNormals();
}

void SplitFogLayerView::CreateLODPlane()
{
    const Ref<Map>& map = mLayerData->map();
    // After this return the plane and the mask texture stay empty, and OnLODChange and
    // OnMaskChange do nothing.
    if ((map && map->isEditorMode()) || data().fogLOD1PrefabPath().empty()) {
        return;
    }
    mFogPlane = MapModuleResourceMgr::LoadGameObject(data().fogLOD1PrefabPath());
    if (!mFogPlane) {
        return;
    }
    const int32_t cols = data().horizontalTileCount();
    const int32_t rows = data().verticalTileCount();
    // Two texels per tile each way: 30 by 20 tiles give 60 by 40 texels.
    mMaskTexture = New<Texture2D>(2 * cols, 2 * rows, TextureFormat::Alpha8);
    // A texel is a quarter tile: it opens whole, as the near tiles do.
    mMaskTexture->Filter = FilterMode::Point;
    OnMaskChange(data().maskPixels());
    if (const Ref<MeshRenderer> renderer = RendererOf(mFogPlane)) {
        if (const Ptr<Material> material = renderer->SharedMaterial()) {
            material->SetTexture("_FogMaskTex", mMaskTexture);
        }
    }
    mFogPlane->SetActive(false);
    const Vector3 origin = data().layerOffset();
    // The middle of the layer: from an origin of 0, 30 columns of 60 metres put x at 900.
    mFogPlane->SetPosition({origin.x + static_cast<float>(cols) * data().tileWidth() * 0.5f, data().fogHeight(),
                            origin.z + static_cast<float>(rows) * data().tileHeight() * 0.5f});
    // Under the root, so that the layer's switch hides it too.
    mFogPlane->SetParent(mRoot, true);
}

std::vector<Vector2> SplitFogLayerView::GetTileAtlasUV(const std::string& path)
{
    const Ref<MeshRenderer> renderer = RendererOf(MapModuleResourceMgr::LoadPrefab(path));
    // Too few corners fall back to the whole texture and extra ones are cut off, because
    // UpdateSelection adds four vertices per tile and needs exactly as many UVs.
    if (!renderer || !renderer->SharedMesh() || renderer->SharedMesh()->Uvs(1).size() < 4) {
        return kDefaultTileUVs;
    }
    const std::vector<Vector2>& uvs = renderer->SharedMesh()->Uvs(1);
    return {uvs.begin(), uvs.begin() + 4};
}

const std::vector<Vector2>* SplitFogLayerView::GetTileAtlasUV(int32_t tileType) const
{
    if (tileType < 1) {
        return nullptr;
    }
    // Rectangle ids, 16 and up, share the corners of the closed tile 15.
    return &mTileAtlasUVs[static_cast<size_t>(std::min(tileType, 15))];
}

void SplitFogLayerView::InitSelectionData(const std::string& path)
{
    if (path.empty()) {
        return;
    }
    mSelectionGameObject = Node::Create("Selection", mRoot);
    const Ref<MeshRenderer> renderer = mSelectionGameObject->AddComponent<MeshRenderer>();
    const Ptr<Material> material = MapModuleResourceMgr::LoadMaterial(path);
    renderer->SetSharedMaterial(material);
    // The selection takes the fog's own mask texture.
    if (const Ref<MeshRenderer> tile = RendererOf(MapModuleResourceMgr::LoadPrefab(data().GetAssetPath(1)))) {
        const std::vector<Ptr<Material>>& materials = tile->SharedMaterials();
        const Ptr<Material> source = materials.size() > 1 ? materials[1] : materials.empty() ? nullptr : materials[0];
        const std::string& name = data().fogMaskTexPropertyName();
        if (source && material && !name.empty()) {
            material->SetTexture(name, source->GetTexture(name));
        }
    }
    mSelectionMesh = New<Mesh>();
    renderer->SetSharedMesh(mSelectionMesh);
    mSelectionGameObject->SetActive(false);
}

// ---- The coarse plane

void SplitFogLayerView::OnFogHeightChange()
{
    if (!mRoot) {
        return;
    }
    const Vector3 position = mRoot->Position();
    mRoot->SetPosition({position.x, data().fogHeight(), position.z});
}

void SplitFogLayerView::OnLODChange()
{
    if (mFogPlane) {
        // Tiles and quads are not touched here; they come and go through their own calls.
        mFogPlane->SetActive(data().currentLOD() > 0);
    }
}

void SplitFogLayerView::OnMaskChange(const std::vector<Color32>& pixels)
{
    if (!mMaskTexture) {
        return;
    }
    const int width = 2 * data().horizontalTileCount();
    const int height = 2 * data().verticalTileCount();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
            if (index < pixels.size()) {
                mMaskTexture->SetPixel(x, y, pixels[index]);
            }
        }
    }
}

// ---- Tiles and rectangles at the finest level

bool SplitFogLayerView::CanControlInPlaneLOD() const
{
    // While the level is switching, calls pass whatever the current level is, so near objects can
    // still be put away on leaving the finest one. At a settled coarser level they are dropped, as
    // the plane draws the fog.
    return data().isSwitchingLOD() || data().currentLOD() == 0;
}

void SplitFogLayerView::OnTileVisibilityChange(int32_t x, int32_t y, bool visible)
{
    if (!CanControlInPlaneLOD()) {
        return;
    }
    if (visible) {
        ShowTile(x, y);
    } else {
        HideTile(x, y, -1);
    }
}

void SplitFogLayerView::OnTileDataChange(int32_t x, int32_t y, int32_t oldTileType, bool visible)
{
    if (!CanControlInPlaneLOD()) {
        return;
    }
    // ShowTile reads the new type from the data, so the old one has to be handed in: a tile going
    // from 15 to 7 must return to the pool under the path of 15, where it came from.
    HideTile(x, y, oldTileType);
    if (visible) {
        ShowTile(x, y);
    }
}

void SplitFogLayerView::ShowTile(int32_t x, int32_t y)
{
    const int32_t type = data().GetTileType(x, y);
    if (!SplitFogLayerData::IsGridTile(type) || !mObjectPool) {
        return;
    }
    // Showing a cell twice first returns the earlier object; overwriting the map entry would lose
    // track of it.
    if (mTileViews.contains({x, y})) {
        HideTile(x, y, -1);
    }
    const Ref<Node> tile = mObjectPool->Require(data().GetAssetPath(type));
    if (!tile) {
        return;
    }
    tile->SetParent(mRoot, false);
    // The grid position goes in as a local one, so the root's position is added, which lifts the
    // tile to the fog height.
    tile->SetLocalPosition(data().FromCoordinateToWorldPosition(x, y));
    mTileViews[{x, y}] = tile;
}

void SplitFogLayerView::HideTile(int32_t x, int32_t y, int32_t oldTileType)
{
    const int32_t type = oldTileType < 0 ? data().GetTileType(x, y) : oldTileType;
    if (!SplitFogLayerData::IsGridTile(type)) {
        return;
    }
    const auto found = mTileViews.find({x, y});
    if (found == mTileViews.end()) {
        return;
    }
    if (mObjectPool) {
        mObjectPool->Release(data().GetAssetPath(type), found->second, mLayerData->map());
    }
    mTileViews.erase(found);
}

void SplitFogLayerView::OnRectFogVisibilityChange(const FogRect& rect, bool visible)
{
    if (visible) {
        OnCreateRectFog(rect);
    } else {
        OnRemoveRectFog(rect);
    }
}

void SplitFogLayerView::OnCreateRectFog(const FogRect& rect)
{
    if (!CanControlInPlaneLOD()) {
        return;
    }
    // A quad already kept for this id goes back to the pool, and CreateRect takes the same one out
    // again with the new size. A repeated call thus leaves one quad per id.
    OnRemoveRectFog(rect);
    mRectMeshViews[rect.id] = CreateRect(rect.id, rect.center(), rect.width(), rect.height());
}

void SplitFogLayerView::OnRemoveRectFog(const FogRect& rect)
{
    if (!CanControlInPlaneLOD()) {
        return;
    }
    const auto found = mRectMeshViews.find(rect.id);
    if (found == mRectMeshViews.end()) {
        return;
    }
    DestroyRect(found->second);
    mRectMeshViews.erase(found);
}

Ref<Node> SplitFogLayerView::CreateRect(int32_t id, Vector3 position, float width, float height)
{
    Ref<Node> quad;
    // Pool entries that have become empty are thrown away until a usable quad turns up or the pool
    // runs out.
    while (!quad && !mRectObjectPool.empty()) {
        quad = mRectObjectPool.back();
        mRectObjectPool.pop_back();
    }
    if (!quad) {
        quad = Node::Create("FogRect", mRoot);
        const Ref<MeshRenderer> renderer = quad->AddComponent<MeshRenderer>();
        renderer->SetSharedMesh(mPlaneMesh);
        renderer->SetSharedMaterials(mPlaneMaterials);
    }
    quad->Name = "FogRect" + std::to_string(id);
    quad->SetActive(true);
    // Under the root, so that the layer's switch hides it too, placed in the world as the rectangle lies.
    quad->SetParent(mRoot, true);
    quad->SetPosition({position.x, data().fogHeight(), position.z});
    quad->SetLocalScale({width, 1, height});
    return quad;
}

void SplitFogLayerView::DestroyRect(const Ref<Node>& quad)
{
    if (quad) {
        quad->SetActive(false);
        mRectObjectPool.push_back(quad);
    }
}

Ref<Node> SplitFogLayerView::TileView(int32_t x, int32_t y) const
{
    const auto found = mTileViews.find({x, y});
    return found == mTileViews.end() ? Ref<Node>() : found->second;
}

Ref<Node> SplitFogLayerView::RectView(int32_t id) const
{
    const auto found = mRectMeshViews.find(id);
    return found == mRectMeshViews.end() ? Ref<Node>() : found->second;
}

// ---- Selection

bool SplitFogLayerView::OnSelectionChange(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!mSelectionGameObject) {
        return false;
    }
    mSelectionGameObject->SetActive(true);
    return UpdateSelection(x, y, width, height);
}

void SplitFogLayerView::OnHideSelection()
{
    if (mSelectionGameObject) {
        mSelectionGameObject->SetActive(false);
    }
}

// The bounds are inclusive. Corners are tested before edges, because a corner tile meets the edge
// tests too: in a block from 0 to 2, (0, 0) is the left bottom corner, (0, 1) the left edge and
// (1, 1) inner.
SplitFogLayerView::TileBorderDirection
SplitFogLayerView::GetTileBorderDirection(int32_t x, int32_t y, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY)
{
    if (x == minX && y == minY) {
        return TileBorderDirection::kLeftBottomCorner;
    }
    if (x == minX && y == maxY) {
        return TileBorderDirection::kLeftTopCorner;
    }
    if (x == maxX && y == maxY) {
        return TileBorderDirection::kRightTopCorner;
    }
    if (x == maxX && y == minY) {
        return TileBorderDirection::kRightBottomCorner;
    }
    // In a selection one tile wide, the tiles between the ends are both left and right. Testing
    // this before the right edge makes them count as left.
    if (x == maxX && x == minX) {
        return TileBorderDirection::kLeftEdge;
    }
    if (x == maxX) {
        return TileBorderDirection::kRightEdge;
    }
    if (x == minX) {
        return TileBorderDirection::kLeftEdge;
    }
    if (y == minY) {
        return TileBorderDirection::kBottomEdge;
    }
    if (y == maxY) {
        return TileBorderDirection::kTopEdge;
    }
    return TileBorderDirection::kInner;
}

bool SplitFogLayerView::IfTileCanBeOpened(TileBorderDirection direction, int32_t tileType)
{
    // Type 15 and the rectangle ids are fogged in all four quarters, so they qualify at any place.
    if (tileType >= 15) {
        return true;
    }
    // A border tile counts when a quarter that faces into the selection is still fogged.
    const auto has = [tileType](int32_t bits) { return (tileType & bits) != 0; };
    // The left bottom corner looks at its top right quarter (1), the left edge at both its right
    // quarters (1 | 4). Type 10 has only its left quarters fogged: on the left edge 10 & 5 = 0
    // rejects it, on the right edge 10 & 10 = 10 accepts it.
    switch (direction) {
    case TileBorderDirection::kLeftBottomCorner:
        return has(1);
    case TileBorderDirection::kLeftTopCorner:
        return has(4);
    case TileBorderDirection::kRightBottomCorner:
        return has(2);
    case TileBorderDirection::kRightTopCorner:
        return has(8);
    case TileBorderDirection::kLeftEdge:
        return has(1 | 4);
    case TileBorderDirection::kRightEdge:
        return has(2 | 8);
    case TileBorderDirection::kBottomEdge:
        return has(1 | 2);
    case TileBorderDirection::kTopEdge:
        return has(4 | 8);
    case TileBorderDirection::kInner:
        return true;
    }
    return false;
}

bool SplitFogLayerView::UpdateSelection(int32_t x, int32_t y, int32_t width, int32_t height)
{
    mSelectionVertices.clear();
    mSelectionUVs.clear();
    mSelectionIndices.clear();
    const float lift = data().fogHeight() + 0.1f;
    // The selection stands under the root, so its vertices are kept relative to it.
    const Vector3 root = mRoot ? mRoot->Position() : Vector3::Zero;
    const auto corner = [&](int32_t cx, int32_t cy) {
        Vector3 p = data().FromCoordinateToWorldPosition(cx, cy);
        p.y = lift;
        // Only the root's position is taken off, so the root must not be turned or scaled. With
        // fog and root at height 5, y becomes 5.1 - 5 = 0.1.
        return p - root;
    };
    for (int32_t i = y; i < y + height; ++i) {
        for (int32_t b = x; b < x + width; ++b) {
            const int32_t type = data().GetTileType(b, i);
            // Skips open tiles and, through -1, cells outside the grid, so a selection may reach
            // over the border.
            if (type <= 0) {
                continue;
            }
            const TileBorderDirection direction = GetTileBorderDirection(b, i, x, y, x + width - 1, y + height - 1);
            if (!IfTileCanBeOpened(direction, type)) {
                continue;
            }
            // Indices count from the vertices already added: the second accepted tile has n = 4
            // and gives 4, 5, 6 and 4, 6, 7. Neighbours share no vertices, as each tile has its
            // own atlas corners.
            const auto n = static_cast<uint32_t>(mSelectionVertices.size());
            mSelectionVertices.push_back(corner(b, i));
            mSelectionVertices.push_back(corner(b, i + 1));
            mSelectionVertices.push_back(corner(b + 1, i + 1));
            mSelectionVertices.push_back(corner(b + 1, i));
            const std::vector<Vector2>* uvs = GetTileAtlasUV(type);
            mSelectionUVs.insert(mSelectionUVs.end(), uvs->begin(), uvs->end());
            mSelectionIndices.insert(mSelectionIndices.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
        }
    }
    // True tells the caller that no tile qualified; the mesh then keeps its former contents.
    if (mSelectionVertices.empty() || !mSelectionMesh) {
        return true;
    }
    // Cleared first, so that no old triangle points past the end of a smaller vertex list.
    mSelectionMesh->Clear();
    mSelectionMesh->SetVertices(mSelectionVertices);
    mSelectionMesh->SetUvs(0, mSelectionUVs);
    mSelectionMesh->SetTriangles(mSelectionIndices, 0);
    mSelectionMesh->RecalculateNormals();
    return false;
}

// ---- Destruction

void SplitFogLayerView::DestroySplitData()
{
    // Shown and spare quads are held in separate lists, so both have to be destroyed.
    for (const auto& [id, quad] : mRectMeshViews) {
        Destroy(quad);
    }
    mRectMeshViews.clear();
    for (const Ref<Node>& quad : mRectObjectPool) {
        Destroy(quad);
    }
    mRectObjectPool.clear();
    mPlaneMesh = nullptr;
}

void SplitFogLayerView::DestroySelectionData()
{
    if (mSelectionGameObject) {
        Destroy(mSelectionGameObject);
    }
    mSelectionGameObject = nullptr;
    mSelectionMesh = nullptr;
}

void SplitFogLayerView::OnDestroy()
{
    MapLayerView::OnDestroy();
    // Tile objects still shown are destroyed here, not handed back to the shared pool.
    for (const auto& [cell, tile] : mTileViews) {
        Destroy(tile);
    }
    mTileViews.clear();
    DestroySplitData();
    DestroySelectionData();
    if (mFogPlane) {
        Destroy(mFogPlane);
    }
    mFogPlane = nullptr;
    mMaskTexture = nullptr;
}

} // namespace QEL::Map
