#pragma once

#include "base/bytes/ByteReader.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "map/Fwd.h"
#include "map/layers/GameObjectPool.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
} // namespace engine

namespace QEL::Map {

class KeepScaleConfig;
class KeepScaleUpdater;
class Map;

/// Small sprites scattered over the ground near a low camera. The files keep, per sub-cell of a grid, a sprite group
/// and a run of key bytes; each key gives one sprite, its kind and its place inside the sub-cell from a fixed hash.
/// Sprites exist for the sub-cells in view while the camera is at or below the top of the fading band, fade together
/// through one material, keep their size on screen, and give way to NPCs. Main thread.
class DetailSprites
{
public:
    /// The sprites' assets of each group, with which a sprite file begins. Throws for a file that ends before its
    /// counts are met. Any thread.
    static std::vector<std::vector<std::string>> ReadSpriteGroups(ByteReader& reader);

    /// The widest grid that the hash tables place: tiles a side, and sub-cells a tile side.
    static constexpr int32_t kMaxTiles = 40;
    static constexpr int32_t kMaxSubCells = 18;

    // The placement hash: sub-cell rows and columns, tile columns and rows, and one value per key byte, all below
    // 2^22. Spawn point files are made against these tables.
    static constexpr int32_t SEED = 3752256;
    static constexpr std::array<int32_t, 18> blocksi = {6, 12, 0, 11, 5, 15, 8, 1, 9, 17, 10, 3, 2, 16, 4, 14, 7, 13};
    static constexpr std::array<int32_t, 18> blocksj = {1, 8, 9, 14, 11, 5, 4, 15, 3, 10, 12, 17, 7, 16, 0, 2, 13, 6};
    static constexpr std::array<int32_t, 40> blocksk = {26, 11, 6,  24, 32, 35, 19, 25, 13, 28, 4,  33, 9,  31,
                                                        37, 22, 0,  2,  39, 5,  10, 17, 15, 21, 14, 7,  29, 34,
                                                        36, 8,  12, 16, 38, 23, 30, 3,  27, 1,  20, 18};
    static constexpr std::array<int32_t, 40> blocksl = {13, 8,  14, 25, 1,  7,  30, 0,  31, 23, 36, 29, 4, 17,
                                                        35, 33, 21, 39, 15, 6,  3,  19, 26, 11, 12, 37, 2, 5,
                                                        34, 24, 32, 9,  22, 38, 18, 10, 28, 27, 16, 20};
    /// The first values are the placement's own; the rest spread by a fixed multiplier.
    static constexpr std::array<int32_t, 256> masks = [] {
        std::array<int32_t, 256> table{};
        constexpr std::array<int32_t, 6> first = {1664787, 1607698, 2121976, 1707312, 2041697, 926241};
        for (size_t i = 0; i < table.size(); ++i) {
            table[i] = i < first.size() ? first[i]
                                        : static_cast<int32_t>((static_cast<uint32_t>(i) * 2654435761u >> 7) & 4194303);
        }
        return table;
    }();

    struct SpriteGroup
    {
        std::vector<std::string> sprites;
        std::vector<float> spriteBaseScale;
        std::vector<float> spriteRadius;
    };

    struct SpriteObject
    {
        Ref<Node> obj;
        int32_t type = 0;
        int32_t groupIndex = -1;
        int32_t gx = -1;
        int32_t gy = -1;
    };

    using SpriteList = std::vector<SpriteObject*>;

    /// The sub-cell lists of one tile, [sy × hgc + sx]; none until the sub-cell is made.
    struct SubGridObjects
    {
        std::vector<std::unique_ptr<SpriteList>> objs;
    };

    /// An NPC's circle, inside which no sprite stands.
    struct DynamicObject
    {
        int64_t id = 0;
        float x = 0;
        float z = 0;
        float radius = 0;

        /// Touching counts.
        bool IntersectWithCircle(float cx, float cz, float r) const
        {
            return (r + radius) * (r + radius) >= (x - cx) * (x - cx) + (z - cz) * (z - cz);
        }
    };

    DetailSprites();
    ~DetailSprites();
    DetailSprites(const DetailSprites&) = delete;
    DetailSprites& operator=(const DetailSprites&) = delete;

    /// Without the sprite file, or with files that do not fit together, the sprites stay off.
    void Init(const std::string& spritePath, const std::string& spawnPointPath, const Ptr<KeepScaleConfig>& scaleConfig,
              const Ref<Map>& map);
    void Update();
    void OnShowNPC(int64_t npcID, float x, float z, float radius);
    void OnHideNPC(int64_t npcID);
    int32_t GetNPCIndex(int64_t npcID) const;
    bool IsIntersectedWithAnyDynamicObject(float spriteX, float spriteZ, float radius) const;
    void OnDestroy();

    /// 1 below the band, 0 at its top and above.
    float GetAlpha() const;
    /// In [0, 1]: the hash of a key and a sub-cell, from tile column k, tile row l, sub-cell row i and column j.
    static float GetNum(int32_t curNum, int32_t k, int32_t l, int32_t i, int32_t j);
    Vector2 GenerateGridObjectPosition(float k2, float k3, int32_t x, int32_t y, int32_t sx, int32_t sy) const;
    int32_t GetSubGridIndex(int32_t x, int32_t y, int32_t sx, int32_t sy) const;

    bool initialized() const { return !mSubGridObjects.empty(); }
    const std::vector<SpriteObject*>& sprites() const { return mSprites; }
    const Ptr<Material>& spriteMaterial() const { return mSpriteMaterial; }
    int32_t horizontalGridCount() const { return mHorizontalGridCount; }
    /// Whether the sub-cell's list exists, made and not removed.
    bool IsGenerated(int32_t gx, int32_t gy) const;

private:
    bool LoadSprites(const std::string& spritePath);
    bool LoadSpawnPoints(const std::string& spawnPointPath);
    void InitSpriteData();
    void UpdateViewport(const Rect& newViewport);
    void GetGridRange(const Rect& viewport, int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const;
    void GenerateObjects(int32_t x, int32_t y, int32_t sx, int32_t sy, bool createSprite);
    void RemoveObjects(int32_t x, int32_t y, int32_t sx, int32_t sy);
    SpriteObject* CreateSprite(float x, float z, int32_t type, int32_t gx, int32_t gy, int32_t groupIndex);
    SpriteObject* RequireSprite(float x, float z, int32_t type, int32_t gx, int32_t gy, int32_t groupIndex,
                                float height);
    void ReleaseSprite(SpriteObject* sprite);
    void ReleaseAllSprites();
    Ref<Node> CreateSpriteGameObject(const std::string& prefabPath);
    void UpdateFading();
    void UpdateScale();
    std::unique_ptr<SpriteList>& ListOf(int32_t gx, int32_t gy);
    float CameraHeight() const;

    std::vector<SpriteGroup> mSpriteGroups;
    Ptr<Material> mSpriteMaterial;
    float mAlpha0Height = 18;
    float mAlpha1Height = 17;
    bool mCrossfading = true;
    bool mUpdateScale = true;
    std::unique_ptr<KeepScaleUpdater> mScaleUpdater;
    float mScaleFactorAtCameraHeight = 0;
    std::vector<SpriteObject*> mSprites;
    /// [y × cols + x]; empty until initialised.
    std::vector<SubGridObjects> mSubGridObjects;
    std::vector<int32_t> mSubgridKeysStartOffset;
    std::vector<uint8_t> mSubgridSpriteGroupIndices;
    std::vector<uint8_t> mAllKeys;
    int32_t mSpriteCountPerGrid = 5;
    float mTileSize = 0;
    float mGridSize = 0;
    int32_t mRows = 0;
    int32_t mCols = 0;
    int32_t mHorizontalGridCount = 0;
    float mLastUpdateCameraHeight = 0;
    Rect mLastUpdateViewport;
    std::vector<std::unique_ptr<SpriteList>> mListPool;
    std::vector<SpriteObject*> mSpritePool;
    /// Every sprite object ever made, which the pool and the live list point into.
    std::vector<std::unique_ptr<SpriteObject>> mAllSprites;
    std::unique_ptr<GameObjectPool> mObjectPool;
    std::vector<DynamicObject> mObjects;
    Ref<Map> mMap;
    std::string mFirstSpritePath;
};

} // namespace QEL::Map
