/*
 * Feeds navigation mesh files to MeshCfg and checks what is accepted, what each field becomes and
 * what is refused. Good bytes come from a small grid of cells, files of older versions are written
 * field by field, and bad ones are made by damaging or cutting good bytes. A refused input gives a
 * null configuration, and for binary data also a logged error, which the tests count. Some
 * configurations go on to NaviMgr and are searched for routes, since a mesh that loads must also
 * be usable.
 */
#include "base/bytes/ByteWriter.h"
#include "map/navigation/GeoUtils.h"
#include "map/navigation/MeshCfg.h"
#include "map/navigation/NaviMgr.h"
#include "support/base/ExpectedErrors.h"
#include "support/map/GridNavMesh.h"

#include <gmock/gmock.h>

#include <functional>

namespace QEL::Map::Nav {
namespace {

using Geo::Coord;
using testing::ElementsAre;

// Two cells side by side, one of type 1: four triangles, one shared edge between the cells and one inside each.
const test::GridNavMesh kTwoCells{.rows = {".1"}, .typeSettings = {TriangleTypeSetting(0, true), std::nullopt}};

/// A file of an older version, written field by field.
class OldFile
{
public:
    // The version is the second integer and decides which fields the reader expects after it. The
    // order of the chained calls is therefore the layout of the file, and one call too many or too
    // few shifts everything behind it.
    explicit OldFile(int32_t version)
    {
        m_Writer.WriteInt32(0);
        m_Writer.WriteInt32(version);
    }
    OldFile& Int(int32_t v)
    {
        m_Writer.WriteInt32(v);
        return *this;
    }
    OldFile& Float(float v)
    {
        m_Writer.WriteFloat(v);
        return *this;
    }
    OldFile& Short(uint16_t v)
    {
        m_Writer.WriteUInt16(v);
        return *this;
    }
    OldFile& Bool(bool v)
    {
        m_Writer.WriteBool(v);
        return *this;
    }
    /// Two triangles of the square (0, 0) to (10, 10), clockwise.
    OldFile& Square()
    {
        // Six indices for the triangles 0-2-1 and 0-3-2, which share the diagonal from corner 0 to
        // corner 2. Then come four vertices as x and z pairs in fixed point, a thousand to a map
        // unit, so 10000 stands for 10.
        Int(6).Int(0).Int(2).Int(1).Int(0).Int(3).Int(2);
        return Int(4).Int(0).Int(0).Int(10000).Int(0).Int(10000).Int(10000).Int(0).Int(10000);
    }
    std::unique_ptr<MeshCfg> Read() const { return MeshCfg::CreateFromBytes(m_Writer.Data()); }

private:
    ByteWriter m_Writer;
};

TEST(NavMeshFile, TheWritersFileReadsBackWithItsEdgesOutlineTypesAndRegions)
{
    test::GridNavMesh mesh = kTwoCells;
    // The second number comes back below as the region's id.
    mesh.regionRows = {{0, 4}};
    const std::unique_ptr<MeshCfg> cfg = MeshCfg::CreateFromBytes(mesh.Bytes());
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->id(), 1);
    EXPECT_FLOAT_EQ(cfg->mapWidth(), 20);
    EXPECT_FLOAT_EQ(cfg->mapHeight(), 10);
    EXPECT_FLOAT_EQ(cfg->defaultNavmeshInflectionDistance(), 0.5f);
    EXPECT_FLOAT_EQ(cfg->outlineEdgeGridSize(), 20);
    EXPECT_EQ(cfg->TriangleCount(), 4);
    EXPECT_EQ(cfg->vertices()->size(), 6u);
    const std::vector<uint16_t> types{cfg->GetTriangleType(0), cfg->GetTriangleType(1), cfg->GetTriangleType(2),
                                      cfg->GetTriangleType(3)};
    EXPECT_THAT(types, ElementsAre(0, 0, 1, 1));
    // Four triangles have twelve sides. Three shared edges use up two sides each, and the
    // remaining six form the outline of the 2 by 1 block.
    EXPECT_EQ(cfg->sharedEdgesStartAndEndVertexIndex().size(), 3u);
    EXPECT_EQ(cfg->outlineEdges().size(), 6u);
    ASSERT_EQ(cfg->defaultTypeSettings().size(), 2u);
    EXPECT_FALSE(cfg->defaultTypeSettings()[1].has_value());
    ASSERT_EQ(cfg->navMeshRegions().size(), 1u);
    EXPECT_EQ(cfg->navMeshRegions()[0]->regionID, 4);
    // Clockwise: a point on the shared edge of two triangles lies in both.
    const auto& v = *cfg->vertices();
    for (const Geo::Triangle& t : cfg->GenTrianglesInRuntime()) {
        // A result strictly below zero also rules out triangles without area.
        EXPECT_LT(Geo::GeoUtils::Cross(v[static_cast<size_t>(t.mV0)], v[static_cast<size_t>(t.mV1)],
                                       v[static_cast<size_t>(t.mV2)]),
                  0);
    }
}

TEST(NavMeshFile, OlderVersionsCarryFewerFields)
{
    // Version 1: indices and vertices only. The edges are worked out from the triangles.
    const auto v1 = OldFile(1).Square().Read();
    ASSERT_NE(v1, nullptr);
    EXPECT_EQ(v1->TriangleCount(), 2);
    EXPECT_TRUE(v1->defaultTypeSettings().empty());
    EXPECT_TRUE(v1->sharedEdgesStartAndEndVertexIndex().empty());
    // The bounds are passed in because a version 1 file has no map size.
    const auto finder = NaviMgr::Create(0, 0, 10000, 10000, v1.get(), 0, true);
    EXPECT_EQ(finder->mesh().adjacentEdges().size(), 3u) << "the two virtual slots and the diagonal";
    // The two points lie on opposite sides of the diagonal, so the route exists only if that edge
    // was worked out. It needs no corner in between.
    EXPECT_THAT(finder->Route({1000, 8000}, {8000, 1000}, nullptr, false, false),
                ElementsAre(Coord(1000, 8000), Coord(8000, 1000)));

    // Version 4 reads the map size but not the lower corner.
    OldFile v4(4);
    // The types are one short for each triangle, with no count in front: 2 for the first and 3 for
    // the second.
    v4.Float(30).Float(40).Square().Short(2).Short(3).Int(0).Int(0);
    const auto four = v4.Read();
    ASSERT_NE(four, nullptr);
    EXPECT_FLOAT_EQ(four->mapWidth(), 30);
    EXPECT_FLOAT_EQ(four->minX(), 0);
    EXPECT_EQ(four->GetTriangleType(1), 3);

    // Version 6 carries ranges: the first that holds a triangle gives its type, none gives 0.
    OldFile v6(6);
    v6.Float(10).Float(10).Float(0).Float(0).Square();
    // Two ranges, each a type with its first and last triangle, and both cover triangle 0 alone.
    // The earlier one wins, giving type 5, and triangle 1 falls in neither.
    v6.Int(2).Short(5).Int(0).Int(0).Short(6).Int(0).Int(0);
    // Three settings, each opening with a flag for whether it is present. Only a present one goes
    // on with its type and whether it is walkable, so the middle setting is a single byte.
    v6.Int(3).Bool(true).Short(0).Bool(true).Bool(false).Bool(true).Short(2).Bool(false).Int(0);
    const auto six = v6.Read();
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->GetTriangleType(0), 5);
    EXPECT_EQ(six->GetTriangleType(1), 0);
    EXPECT_EQ(six->defaultTypeSettings().size(), 3u);
    EXPECT_FALSE(six->defaultTypeSettings()[1].has_value());
    EXPECT_FALSE(six->defaultTypeSettings()[2]->walkable);
}

/// The bytes of a good file with one change.
using Damage = std::function<void(Bytes&)>;

// Copies bytes instead of writing through an int pointer, because one-byte flags and two-byte
// types leave later fields at offsets that are not multiples of four. The caller must keep all
// four bytes inside the buffer.
void PutInt(Bytes& bytes, size_t at, int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

int32_t GetInt(const Bytes& bytes, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Offsets in a version 11 file: eight header fields, then the index count.
constexpr size_t kIndexCount = 32;

TEST(NavMeshFile, BadCountsAndIndicesGiveNoConfigurationAndAGoodFileLoadsAfterwards)
{
    const Bytes good = kTwoCells.Bytes();
    // Each offset skips the count before it and then the entries: 32 + 4 + 4 triangles of 12 bytes
    // = 84.
    const size_t vertexCount = kIndexCount + 4 + 4 * 12;
    const size_t vertices = vertexCount + 4;
    const size_t ranges = vertices + 6 * 8;
    // One range of 10 bytes, a two-byte type and two integers. It covers the two triangles of type
    // 1, since type 0 is what a triangle outside any range gets.
    const size_t settings = ranges + 4 + 10;
    // The present setting takes four bytes and the absent one takes one.
    const size_t regions = settings + 4 + 4 + 1;
    // The good file has no regions, so only their count is skipped.
    const size_t sharedVertices = regions + 4;
    const size_t sharedTriangles = sharedVertices + 4 + 3 * 8;
    const size_t edgeIds = sharedTriangles + 4 + 3 * 8;
    // Three edge ids for each of the four triangles, then a single byte before the outline count.
    const size_t outline = edgeIds + 4 + 4 * 12 + 1;
    // Counts read back at the computed places prove the offsets. If the layout changes, the test
    // stops here and does not damage the wrong fields.
    ASSERT_EQ(GetInt(good, vertexCount), 6);
    ASSERT_EQ(GetInt(good, ranges), 1);
    ASSERT_EQ(GetInt(good, sharedTriangles), 3);
    ASSERT_EQ(GetInt(good, outline), 6);

    // Valid vertices are 0 to 5 and valid triangles 0 to 3, so 6 and 4 are the first values past
    // the end. The index count of 9 still makes whole triangles, but the fourth one's indices are
    // then read as what follows.
    const std::vector<std::pair<const char*, Damage>> damages = {
        {"negative index count", [](Bytes& b) { PutInt(b, kIndexCount, -3); }},
        {"index count beyond the file", [](Bytes& b) { PutInt(b, kIndexCount, 1 << 28); }},
        {"shortened index count", [](Bytes& b) { PutInt(b, kIndexCount, 9); }},
        {"vertex index out of range", [](Bytes& b) { PutInt(b, kIndexCount + 8, 6); }},
        {"negative vertex index", [](Bytes& b) { PutInt(b, kIndexCount + 8, -1); }},
        {"vertex beyond the fixed-point range", [&](Bytes& b) { PutInt(b, vertices, 1 << 30); }},
        {"region past the last triangle",
         [&](Bytes& b) {
             PutInt(b, regions, 1);
             // With the count raised to 1, the bytes that followed the empty list are read as a
             // region, and this one is its first triangle.
             PutInt(b, regions + 4, 4);
         }},
        {"shared-edge arrays of unequal length", [&](Bytes& b) { PutInt(b, sharedTriangles, 2); }},
        {"shared-edge vertex out of range", [&](Bytes& b) { PutInt(b, sharedVertices + 4, 99); }},
        {"adjacent triangle out of range", [&](Bytes& b) { PutInt(b, sharedTriangles + 4, 4); }},
        {"adjacent triangle below -1", [&](Bytes& b) { PutInt(b, sharedTriangles + 4, -2); }},
        {"edge ids for fewer triangles", [&](Bytes& b) { PutInt(b, edgeIds, 3); }},
        {"outline vertex out of range", [&](Bytes& b) { PutInt(b, outline + 4, 77); }},
        {"type settings beyond the file", [&](Bytes& b) { PutInt(b, settings, 1 << 30); }},
        {"negative map width",
         [](Bytes& b) {
             float w = -5;
             std::memcpy(b.data() + 8, &w, 4);
         }},
        {"infinite inflection distance",
         [](Bytes& b) {
             float w = std::numeric_limits<float>::infinity();
             std::memcpy(b.data() + 24, &w, 4);
         }},
    };
    for (const auto& [name, damage] : damages) {
        // A fresh copy each time, so that one damage cannot hide behind another.
        Bytes bytes = good;
        damage(bytes);
        // The count keeps growing over the loop, so only the difference shows that this damage
        // logged exactly one error.
        const int before = test::CountErrors("Failed to create mesh from stream");
        test::AllowError("Failed to create mesh from stream");
        EXPECT_EQ(MeshCfg::CreateFromBytes(bytes), nullptr) << name;
        EXPECT_EQ(test::CountErrors("Failed to create mesh from stream"), before + 1) << name;
    }
    EXPECT_NE(MeshCfg::CreateFromBytes(good), nullptr);
}

TEST(NavMeshFile, EveryTruncationIsAnErrorAndEveryFlippedBitEitherLoadsOrIsAnError)
{
    const Bytes good = test::GridNavMesh{.rows = {"...", ".#.", "..."}}.Bytes();
    test::AllowError("Failed to create mesh from stream");
    test::AllowError("NavMesh outline-edge grid");
    test::AllowError("cannot be covered");
    // Runs from an empty file to one byte short of the whole.
    for (size_t length = 0; length < good.size(); ++length) {
        const int before = test::CountErrors("Failed to create mesh from stream");
        ASSERT_EQ(MeshCfg::CreateFromBytes(ByteSpan(good.data(), length)), nullptr) << length;
        ASSERT_EQ(test::CountErrors("Failed to create mesh from stream"), before + 1) << length;
    }
    for (size_t at = 0; at < good.size(); ++at) {
        // The lowest bit nudges a value slightly; the highest makes a large jump or flips a sign.
        for (const uint8_t bit : {0x01, 0x80}) {
            Bytes bytes = good;
            bytes[at] ^= bit;
            // Counts errors of any kind, as a flipped bit may be caught at different stages.
            const int before = test::CountErrors();
            std::unique_ptr<MeshCfg> cfg = MeshCfg::CreateFromBytes(bytes);
            if (!cfg) {
                ASSERT_GT(test::CountErrors(), before) << at;
                continue;
            }
            // What still reads as a mesh is searched like one.
            const auto finder = NaviMgr::Create(0, 0, 30000, 30000, cfg.get(), 0, true);
            if (finder) {
                // The route runs between opposite corner cells, with the blocked middle cell in
                // the way. Its result is not compared, because a flipped bit may give a different
                // but valid mesh; what matters is that the search ends.
                finder->Route({5000, 5000}, {25000, 25000}, nullptr, false, true);
                const auto worker = finder->CreateThreadContext(true);
                finder->Route({5000, 25000}, {25000, 5000}, worker.get(), true, true);
            }
        }
    }
    EXPECT_NE(MeshCfg::CreateFromBytes(good), nullptr);
}

TEST(NavMeshFile, TheJsonFormCarriesTrianglesVerticesAndTypesOnly)
{
    const auto cfg = MeshCfg::CreateFromJsonText(
        R"([{"id": 12, "triangles": [[0, 2, 1], [0, 3, 2]],
             "vertices": [{"x": 0, "z": 0}, {"x": 10000, "z": 0}, {"x": 10000, "z": 10000}, {"x": 0, "z": 10000.5}],
             "triangletypes": [4]}])");
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->id(), 12);
    EXPECT_EQ(cfg->TriangleCount(), 2);
    // The z of 10000.5 becomes 10000, where rounding halves up would give 10001.
    EXPECT_EQ((*cfg->vertices())[3], Coord(0, 10000)) << "halves round to even";
    EXPECT_EQ(cfg->GetTriangleType(0), 4);
    // The text lists a type for the first triangle only, and the second falls back to 0.
    EXPECT_EQ(cfg->GetTriangleType(1), 0);
    EXPECT_EQ(cfg->mapWidth(), 0);

    // In turn: no array, an empty array, no triangles, a vertex index of 9 with one vertex
    // present, and text that does not parse.
    for (const char* text : {"{}", "[]", R"([{"id": 1, "triangles": []}])", R"([{"id": 1, "triangles": [[0, 1, 9]],
                              "vertices": [{"x": 0, "z": 0}]}])",
                             "not json"}) {
        EXPECT_EQ(MeshCfg::CreateFromJsonText(text), nullptr) << text;
    }
    test::ExpectError("Failed to create from json: empty texts");
    EXPECT_EQ(MeshCfg::CreateFromJsonText(""), nullptr);
    test::ExpectError("Failed to read json file");
    EXPECT_EQ(MeshCfg::CreateMeshCfg("/nonexistent/NavMesh1.json", nullptr), nullptr);
}

TEST(NavMeshFile, AMissingStreamGivesNoConfiguration)
{
    const MapStreamTable none = [](const std::string&) { return TextStream(); };
    EXPECT_EQ(MeshCfg::CreateMeshCfg("Map/NavMesh1.bytes", none), nullptr);
}

} // namespace
} // namespace QEL::Map::Nav
