/*
 * Checks how detail sprites are read, placed, faded and cleared, using small files made in memory
 * instead of shipped assets. A test describes its grid as a source record, which is written out as
 * a sprite file and a spawn point file; both go into the test resources, and the sprites are
 * initialised from their paths. From then on a test sets the map's original viewport or the camera
 * height, calls Update and reads the live sprites back. The camera height and the resource manager
 * are global state, so the fixture sets both up and resets them afterwards.
 */
#include "map/layers/DetailSprites.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/camera/MapCameraMgr.h"
#include "map/core/Map.h"
#include "map/data/TerramoldData.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "mapgen/DetailSpriteWriter.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using mapgen::DetailSpriteSource;

/// 3 × 3 tiles of 40 m, each of 4 × 4 sub-cells of 10 m; a fading band from 17 to 18 m. Group 0 has grass and
/// flowers, group 1 grass only. Sub-cell (0, 0) has two keys, (1, 0) none, (0, 1) one of group 1, (2, 2) three.
DetailSpriteSource Sprites()
{
    // The grid is 12 × 12 = 144 sub-cells, stored row by row, so sub-cell (gx, gy) lies at gy * 12
    // + gx. Index 12 is therefore (0, 1), and 2 * 12 + 2 = 26 is (2, 2). Both arrays need one
    // entry per sub-cell, also where a sub-cell has no keys.
    DetailSpriteSource source;
    source.groups = {{"grass", "flower"}, {"grass"}};
    source.rows = 3;
    source.cols = 3;
    source.subGridGroups.assign(144, 0);
    source.subGridKeys.assign(144, {});
    source.subGridKeys[0] = {3, 200};
    source.subGridKeys[12] = {9};
    source.subGridGroups[12] = 1;
    source.subGridKeys[2 * 12 + 2] = {1, 2, 3};
    return source;
}

class DetailSpriteTest : public test::CoreTest
{
public:
    DetailSpriteTest()
    {
        RegisterTypes();
        MapModuleResourceMgr::SetResourceManagerImpl(std::make_shared<MapResourceMgrImpl>());
        TheMap->Load(New<config::TerramoldData>(), nullptr, Vector3::Zero, Rect(), "", 1);
        // The names are those used in the groups of Sprites(), since the sprites find their
        // templates by them. Both templates share one material, which lets a test tell that asset
        // from the copy used for drawing.
        for (const char* name : {"grass", "flower"}) {
            const Ptr<Template> sprite = New<Template>();
            sprite->Root()->SetLocalScale({2, 2, 2});
            sprite->Root()->AddComponent<SpriteRenderer>()->SetSharedMaterial(Material);
            Resources->Add(name, sprite);
        }
        // A height of 10 is below the fading band, which starts at 17, so a test begins with
        // sprites that are shown.
        MapCameraMgr::SetCurrentCameraHeight(10);
    }

    void TearDown() override
    {
        // The sprites go before the map they were initialised with is unloaded, and the resource
        // manager goes after both.
        Sprites_.OnDestroy();
        TheMap->Unload();
        MapCameraMgr::ResetAll();
        MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
        CoreTest::TearDown();
    }

    // Puts raw file bytes into a text asset under the path that Init is given later. The loop over
    // broken files ships to the same two paths again and again, and relies on Init finding the
    // latest file.
    void Ship(const std::string& path, const Bytes& bytes)
    {
        const Ptr<TextAsset> asset = New<TextAsset>();
        asset->Text.assign(bytes.begin(), bytes.end());
        Resources->Add(path, asset);
    }

    // Both files are written from the same source, so their sub-cell counts agree. Call it before
    // Look, which updates the sprites it initialises.
    DetailSprites& Start(const DetailSpriteSource& source = Sprites())
    {
        Ship("sprites", mapgen::WriteDetailSprites(source));
        Ship("points", mapgen::WriteDetailSpawnPoints(source));
        Sprites_.Init("sprites", "points", nullptr, TheMap);
        return Sprites_;
    }

    // Sets the viewport directly and updates just the sprites, without running a map update. The
    // rectangle is x, z, width and depth in metres: {0, 0, 15, 15} reaches sub-cells 0 and 1 on
    // both axes.
    void Look(const Rect& view)
    {
        TheMap->originalViewport = view;
        Sprites_.Update();
    }

    /// The global sub-cells of the live sprites.
    std::vector<std::pair<int32_t, int32_t>> Cells() const
    {
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const DetailSprites::SpriteObject* sprite : Sprites_.sprites()) {
            cells.emplace_back(sprite->gx, sprite->gy);
        }
        return cells;
    }

    Ptr<Map> TheMap = New<Map>("sprites", nullptr);
    Ptr<engine::Material> Material = New<engine::Material>();
    DetailSprites Sprites_;
};

using testing::Pair;
using testing::UnorderedElementsAre;

TEST_F(DetailSpriteTest, EachKeyOfASubCellInViewGivesOneSpriteInsideIt)
{
    DetailSprites& sprites = Start();
    ASSERT_TRUE(sprites.initialized());
    EXPECT_EQ(sprites.horizontalGridCount(), 4);
    // Sub-cell (9, 2) is tile (2, 0), place (1, 2).
    EXPECT_EQ(sprites.GetSubGridIndex(2, 0, 1, 2), 2 * 12 + 9);

    Look({0, 0, 15, 15});
    EXPECT_THAT(Cells(), UnorderedElementsAre(Pair(0, 0), Pair(0, 0), Pair(0, 1)));
    // Generated means visited, not filled: (1, 0) is in view but has no keys, while (2, 0) starts
    // at 20 m and is out of view.
    EXPECT_TRUE(sprites.IsGenerated(1, 0)) << "a sub-cell without keys gets its empty list";
    EXPECT_FALSE(sprites.IsGenerated(2, 0));
    for (const DetailSprites::SpriteObject* sprite : sprites.sprites()) {
        ASSERT_TRUE(sprite->obj);
        const Vector3 at = sprite->obj->Position();
        // Both bounds are inclusive because the hash that gives the place may return 0 as well as
        // 1, which puts a sprite exactly on an edge of its sub-cell.
        EXPECT_GE(at.x, 10.0f * static_cast<float>(sprite->gx));
        EXPECT_LE(at.x, 10.0f * static_cast<float>(sprite->gx + 1));
        EXPECT_GE(at.z, 10.0f * static_cast<float>(sprite->gy));
        EXPECT_LE(at.z, 10.0f * static_cast<float>(sprite->gy + 1));
        if (sprite->gy == 1) {
            EXPECT_EQ(sprite->type, 0) << "a group of one kind gives that kind";
        }
        // All draw with the one copied material.
        EXPECT_EQ(sprite->obj->GetComponent<SpriteRenderer>()->SharedMaterial(), sprites.spriteMaterial());
    }
    // The fade writes its alpha into the material, so drawing with a copy leaves the material of
    // the templates as it was.
    EXPECT_NE(sprites.spriteMaterial(), Material);

    // The same places each time the sub-cell comes back; a view reaching outside the grid makes only what is inside.
    std::vector<Vector3> first;
    for (const DetailSprites::SpriteObject* sprite : sprites.sprites()) {
        first.push_back(sprite->obj->Position());
    }
    Look({-500, -500, 526, 526});
    // The view ends at -500 + 526 = 26 m, which is inside sub-cell 2. That adds the three sprites
    // of (2, 2) to the three already there.
    EXPECT_THAT(Cells(), UnorderedElementsAre(Pair(0, 0), Pair(0, 0), Pair(0, 1), Pair(2, 2), Pair(2, 2), Pair(2, 2)));
    // The grid is 120 m wide, so this view misses it altogether and every sub-cell is dropped.
    Look({200, 200, 10, 10});
    EXPECT_TRUE(sprites.sprites().empty());
    EXPECT_FALSE(sprites.IsGenerated(0, 0));
    Look({0, 0, 15, 15});
    std::vector<Vector3> again;
    for (const DetailSprites::SpriteObject* sprite : sprites.sprites()) {
        again.push_back(sprite->obj->Position());
    }
    // The order of the live list is left open; what counts is that the same keys lead to the same
    // places.
    EXPECT_THAT(again, testing::UnorderedElementsAreArray(first));
}

TEST_F(DetailSpriteTest, SpritesFadeOverTheBandAndGoAboveIt)
{
    DetailSprites& sprites = Start();
    Look({0, 0, 15, 15});
    ASSERT_EQ(sprites.sprites().size(), 3u);
    // Alpha falls from 1 at 17 m to 0 at 18 m, so 17.5 gives (18 - 17.5) / 1 = 0.5. At exactly 18
    // the sprites are invisible but still live; they are removed above that height.
    for (const auto& [height, alpha] : {std::pair(17.5f, 0.5f), std::pair(16.0f, 1.0f), std::pair(18.0f, 0.0f)}) {
        MapCameraMgr::SetCurrentCameraHeight(height);
        sprites.Update();
        EXPECT_FLOAT_EQ(sprites.GetAlpha(), alpha) << height;
        EXPECT_FLOAT_EQ(sprites.spriteMaterial()->GetFloat("_SpriteAlpha"), alpha) << height;
        EXPECT_EQ(sprites.sprites().size(), 3u) << height;
    }
    // Above the band every sprite goes and the view is forgotten: coming down makes the whole view again.
    MapCameraMgr::SetCurrentCameraHeight(18.5f);
    sprites.Update();
    EXPECT_TRUE(sprites.sprites().empty());
    MapCameraMgr::SetCurrentCameraHeight(10);
    sprites.Update();
    EXPECT_EQ(sprites.sprites().size(), 3u);
}

TEST_F(DetailSpriteTest, NoSpriteStandsInsideAnNpcsCircleUntilItsSubCellComesBack)
{
    DetailSprites& sprites = Start();
    Look({0, 0, 15, 15});
    // The circle below is centred on sub-cell (0, 0). Half the diagonal of a 10 m square is about
    // 7.07, so a radius of 7.1 covers the sub-cell up to its corners, wherever the hash put its
    // sprites.
    ASSERT_EQ(sprites.sprites().size(), 3u);
    // A circle over the first sub-cell: its sprites go, the other stays.
    sprites.OnShowNPC(7, 5, 5, 7.1f);
    EXPECT_THAT(Cells(), UnorderedElementsAre(Pair(0, 1)));
    EXPECT_EQ(sprites.GetNPCIndex(7), 0);
    EXPECT_EQ(sprites.GetNPCIndex(8), -1);
    // Made again while the circle stands, the sub-cell stays empty.
    Look({200, 200, 10, 10});
    Look({0, 0, 15, 15});
    EXPECT_THAT(Cells(), UnorderedElementsAre(Pair(0, 1)));
    // Once it leaves, the sprites come back only with the sub-cell.
    sprites.OnHideNPC(8);
    // Hiding NPC 8, which was never shown, must leave the circle of NPC 7 in place.
    sprites.OnHideNPC(7);
    EXPECT_EQ(sprites.GetNPCIndex(7), -1);
    // The view has not moved, so this update makes no sub-cell again and the one sprite of (0, 1)
    // remains alone.
    sprites.Update();
    EXPECT_EQ(sprites.sprites().size(), 1u);
    Look({200, 200, 10, 10});
    Look({0, 0, 15, 15});
    EXPECT_EQ(sprites.sprites().size(), 3u);
}

TEST_F(DetailSpriteTest, FilesThatTheHashOrEachOtherCannotHoldLeaveTheSpritesOff)
{
    struct Case
    {
        const char* name;
        // A change may fill in the points itself. If it leaves them empty, the loop writes them
        // from the changed source.
        void (*change)(DetailSpriteSource&, Bytes& points);
        const char* error;
    };
    const std::vector<Case> cases = {
        {"41 tile columns",
         [](DetailSpriteSource& s, Bytes&) {
             // One column more than the 40 that the hash takes. The groups are resized to 41 tiles
             // of 16 sub-cells, so the sprite file stays consistent and its column count is what
             // gets refused.
             s.cols = 41;
             s.rows = 1;
             s.subGridGroups.assign(41 * 16, 0);
         },
         "do not read"},
        {"19 sub-cells a side",
         [](DetailSpriteSource& s, Bytes&) {
             // With sub-cells of 10 m, a tile of 190 m has 19 a side, one more than the hash's 18.
             s.tileSize = 190;
             s.rows = s.cols = 1;
             s.subGridGroups.assign(19 * 19, 0);
         },
         "do not read"},
        {"a group past the groups", [](DetailSpriteSource& s, Bytes&) { s.subGridGroups[5] = 2; }, "do not read"},
        {"fewer spawn points than sub-cells",
         [](DetailSpriteSource& s, Bytes& points) {
             // Leaves 143 spawn point entries against the 144 sub-cells of the sprite file.
             s.subGridKeys.pop_back();
             points = mapgen::WriteDetailSpawnPoints(s);
         },
         "spawn points"},
        {"keys past the key bytes",
         [](DetailSpriteSource& s, Bytes& points) {
             // The file is written first and then patched, since the writer takes its offsets from
             // the keys. The bytes e8 03 are 1000 with the low byte first.
             points = mapgen::WriteDetailSpawnPoints(s);
             // Sub-cell (0, 0) starts its keys at byte 1000 of 9.
             points[12] = 0xe8;
             points[13] = 0x03;
         },
         "spawn points"},
    };
    for (const Case& c : cases) {
        DetailSpriteSource source = Sprites();
        Bytes points;
        c.change(source, points);
        if (points.empty()) {
            points = mapgen::WriteDetailSpawnPoints(source);
        }
        test::ExpectError(c.error);
        Ship("sprites", mapgen::WriteDetailSprites(source));
        Ship("points", points);
        DetailSprites sprites;
        sprites.Init("sprites", "points", nullptr, TheMap);
        EXPECT_FALSE(sprites.initialized()) << c.name;
        TheMap->originalViewport = {0, 0, 30, 30};
        // After a refused Init, Update and OnShowNPC must still be callable and do nothing.
        sprites.Update();
        sprites.OnShowNPC(1, 0, 0, 1);
        EXPECT_TRUE(sprites.sprites().empty()) << c.name;
    }

    // Without the sprite file they are off, quietly; without the spawn points, the sub-cells stay empty.
    DetailSprites none;
    none.Init("missing", "points", nullptr, TheMap);
    EXPECT_FALSE(none.initialized());
    Ship("sprites", mapgen::WriteDetailSprites(Sprites()));
    DetailSprites empty;
    empty.Init("sprites", "missing", nullptr, TheMap);
    ASSERT_TRUE(empty.initialized());
    TheMap->originalViewport = {0, 0, 30, 30};
    empty.Update();
    EXPECT_TRUE(empty.sprites().empty());
    // The sub-cell counts as generated even though there were no spawn points to fill it from.
    EXPECT_TRUE(empty.IsGenerated(0, 0));
    // The fixture's TearDown destroys its own sprites, not this local one, so it is ended here
    // while the map is still loaded.
    empty.OnDestroy();
}

TEST(DetailSpriteHash, ItsValuesLieInTheUnitRangeForEveryKeyAndPlace)
{
    float lowest = 1;
    float highest = 0;
    for (int32_t key = 0; key < 256; ++key) {
        // Tile coordinates run from 0 to 39 and sub-cell places from 0 to 17, the largest that the
        // file checks let through. The second of each pair counts down, so high and low values are
        // mixed.
        for (int32_t k = 0; k < 40; k += 13) {
            for (int32_t i = 0; i < 18; i += 5) {
                const float v = DetailSprites::GetNum(key, k, 39 - k, i, 17 - i);
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
        }
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    // Staying inside the range is not enough: a hash giving nearly the same value for every key
    // would heap the sprites together.
    EXPECT_GT(highest - lowest, 0.9f);
    EXPECT_NE(DetailSprites::GetNum(0, 1, 2, 3, 4), DetailSprites::GetNum(1, 1, 2, 3, 4));
}

} // namespace
} // namespace QEL::Map
