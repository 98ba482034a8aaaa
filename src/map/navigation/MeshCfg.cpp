/*
 * Turns a navigation mesh file, binary or JSON, into a MeshCfg. The Create functions choose the
 * form, a MeshCfgReader function fills the tables, and Check then tests them as a whole; a
 * FormatError from either step gives a null result, so a half-filled object is not returned. The
 * binary form depends on a version number that decides which fields are present, and the fields
 * must be read in exactly that order. Region trees are built during the binary read, while the
 * triangle lists are made on request from the flat index table.
 */
#include "map/navigation/MeshCfg.h"

#include "base/bytes/ByteReader.h"
#include "base/files/File.h"
#include "base/json/Json.h"
#include "core/log/D.h"
#include "map/navigation/INavigationMap.h"
#include "map/resource/MapModuleResourceMgr.h"

#include <cmath>

namespace QEL::Map::Nav {

/// Reads and checks the two forms of the file.
class MeshCfgReader
{
public:
    // Moves through the bytes in file order and may leave the config partly filled when it throws.
    static void ReadBinary(ByteReader& reader, MeshCfg& cfg);
    static void ReadJson(const Json& document, MeshCfg& cfg);
    /// Throws `FormatError` for a count or an index that does not fit the tables.
    static void Check(const MeshCfg& cfg);
};

namespace {

/// Fixed-point values beyond this would overflow the 64-bit products of the orientation tests.
constexpr double kLargestCoord = 1 << 30;
/// Regions of fewer triangles get a shallower tree.
constexpr int kSmallRegionIndices = 300;

// Throws the one exception type that CreateFromBytes and CreateFromJsonText turn into a null
// result.
[[noreturn]] void Fail(const std::string& what)
{
    throw FormatError("navigation mesh: " + what);
}

void Require(bool condition, const char* what)
{
    if (!condition) {
        Fail(what);
    }
}

/// A length or position in world units that fits the fixed-point range.
void CheckWorldValue(float v, const char* what)
{
    // The product is tested as a double, before anything is cut to 32 bits: the limit is just
    // under 1073741.824 world units. The finite test refuses NaN and infinity.
    Require(std::isfinite(v) && std::abs(static_cast<double>(v) * 1000) < kLargestCoord, what);
}

bool IsIndex(int32_t index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

std::vector<Vector2Int> ReadPairs(ByteReader& reader)
{
    // The argument is the byte size of one element, here two 32-bit numbers; the other ReadCount
    // calls follow the same rule.
    const size_t count = reader.ReadCount(8);
    std::vector<Vector2Int> pairs(count);
    for (Vector2Int& pair : pairs) {
        pair.x = reader.ReadInt32();
        pair.y = reader.ReadInt32();
    }
    return pairs;
}

std::shared_ptr<const std::vector<int32_t>> ReadInts(ByteReader& reader)
{
    const size_t count = reader.ReadCount(4);
    return std::make_shared<const std::vector<int32_t>>(reader.ReadArray<int32_t>(count));
}

int32_t JsonInt(const Json& value)
{
    if (!value.IsNumber()) {
        Fail("a number was expected");
    }
    // Rounds to the nearest whole number, so 2.6 is read as 3.
    const double v = std::nearbyint(value.AsDouble());
    // Written as a negated comparison so that NaN fails as well. The bound is symmetric, so
    // -2147483648 is refused too.
    if (!(std::abs(v) <= 2147483647.0)) {
        Fail("a number does not fit 32 bits");
    }
    return static_cast<int32_t>(v);
}

} // namespace

void MeshCfgReader::ReadBinary(ByteReader& reader, MeshCfg& cfg)
{
    cfg.mID = 1;
    // Read only to move past it; the next number is the version that the branches below test.
    reader.ReadInt32();
    const int32_t v = reader.ReadInt32();
    // A field that the version lacks keeps its initial value from MeshCfg. For versions with
    // regions, CreateNavMeshRegions can still fill in a size of 0.
    if (v >= 4) {
        cfg.mMapWidth = reader.ReadFloat();
        cfg.mMapHeight = reader.ReadFloat();
    }
    if (v >= 5) {
        cfg.mMinX = reader.ReadFloat();
        cfg.mMinZ = reader.ReadFloat();
    }
    if (v >= 9) {
        cfg.mDefaultNavmeshInflectionDistance = reader.ReadFloat();
    }
    if (v >= 11) {
        cfg.mOutlineEdgeGridSize = reader.ReadFloat();
    }
    cfg.mTriangles = ReadInts(reader);
    {
        const size_t count = reader.ReadCount(8);
        auto vertices = std::make_shared<std::vector<Geo::Coord>>(count);
        for (Geo::Coord& c : *vertices) {
            c.X = reader.ReadInt32();
            c.Z = reader.ReadInt32();
        }
        cfg.mVertices = std::move(vertices);
    }
    // One or two indices beyond the last full triple are not counted as a triangle.
    const size_t triangleCount = cfg.mTriangles->size() / 3;
    // Types come in two forms: ranges of triangles from version 6, and one value per triangle in
    // versions 2 to 5. With neither, GetTriangleType answers 0.
    if (v >= 6) {
        // Ten bytes per range: a 16-bit type and two 32-bit indices.
        std::vector<TypeRange> ranges(reader.ReadCount(10));
        for (TypeRange& range : ranges) {
            range.type = reader.ReadUInt16();
            range.startIndex = reader.ReadInt32();
            range.endIndex = reader.ReadInt32();
        }
        cfg.mTriangleTypeRanges = std::move(ranges);
    } else if (v >= 2) {
        // The file stores no length here; there is one type for each triangle already read.
        cfg.mTriangleTypes = reader.ReadArray<uint16_t>(reader.CheckCount(triangleCount, 2));
    }
    if (v >= 2) {
        // One byte, the presence flag, is the least that a slot takes. A slot whose flag is false
        // stays empty but still holds its position.
        cfg.mDefaultTypeSettings.resize(reader.ReadCount(1));
        for (TriangleTypeSlot& slot : cfg.mDefaultTypeSettings) {
            if (reader.ReadBool()) {
                // Read in a statement of its own, because the order in which function arguments
                // are evaluated is not fixed and the type comes first in the file.
                const uint16_t type = reader.ReadUInt16();
                slot.emplace(type, reader.ReadBool());
            }
        }
    }
    if (v >= 3) {
        const size_t count = reader.ReadCount(v >= 8 ? 9 : 8);
        std::vector<int32_t> ends(count);
        std::vector<int32_t> ids(count);
        // Files before version 8 carry no flag, and all their regions count as special.
        std::vector<bool> special(count, true);
        for (size_t i = 0; i < count; ++i) {
            ends[i] = reader.ReadInt32();
            ids[i] = reader.ReadInt32();
            if (v >= 8) {
                special[i] = reader.ReadBool();
            }
        }
        // The regions are built from what is known so far; their indices must be sound first.
        CheckWorldValue(cfg.mMapWidth, "map width");
        CheckWorldValue(cfg.mMapHeight, "map height");
        CheckWorldValue(cfg.mMinX, "lower corner");
        CheckWorldValue(cfg.mMinZ, "lower corner");
        int32_t last = -1;
        for (const int32_t end : ends) {
            // Ends are inclusive and must not fall. With 10 triangles, 3 then 9 passes, 3 then 2
            // fails and 10 fails; a repeated end passes and gives an empty region. A negative end
            // fails too, since the cast makes it huge.
            Require(end >= last && static_cast<size_t>(end) < triangleCount, "region end out of range");
            last = end;
        }
        Require(std::ranges::all_of(*cfg.mTriangles, [&](int32_t i) { return IsIndex(i, cfg.mVertices->size()); }),
                "vertex index out of range");
        cfg.CreateNavMeshRegions(ends, ids, special);
    }
    if (v >= 7) {
        // Entry i of both lists describes the same shared edge; Check requires equal lengths.
        cfg.mSharedEdgesStartAndEndVertexIndex = ReadPairs(reader);
        cfg.mSharedEdgesAdjacentTriangleIndex = ReadPairs(reader);
        const size_t count = reader.ReadCount(12);
        cfg.mTriangleEdgeIDs.resize(count);
        for (auto& ids : cfg.mTriangleEdgeIDs) {
            // Braces evaluate their elements from left to right, so the three reads keep file
            // order.
            ids = {reader.ReadInt32(), reader.ReadInt32(), reader.ReadInt32()};
        }
    }
    // The flag exists only from version 10; the short circuit keeps older files from reading a
    // byte that is not theirs.
    if (v >= 10 && reader.ReadBool()) {
        // These pairs index the vertices read just below, so they can be tested only later, in
        // Check.
        cfg.mOutlineEdges = ReadPairs(reader);
        const size_t count = reader.ReadCount(8);
        cfg.mOutlineEdgeVertices.resize(count);
        for (Vector2& p : cfg.mOutlineEdgeVertices) {
            p.x = reader.ReadFloat();
            p.y = reader.ReadFloat();
        }
    }
}

void MeshCfgReader::ReadJson(const Json& document, MeshCfg& cfg)
{
    if (!document.IsArray() || document.Size() == 0) {
        Fail("not an array of meshes");
    }
    // Only the first mesh of the array is used.
    const Json& mesh = document.Items().front();
    if (!mesh.IsObject() || !mesh.Contains("id") || !mesh.Contains("triangles") || !mesh.Contains("vertices")) {
        Fail("no id, triangles or vertices");
    }
    cfg.mID = JsonInt(mesh["id"]);
    const Json& triangles = mesh["triangles"];
    const Json& vertices = mesh["vertices"];
    Require(triangles.IsArray() && vertices.IsArray(), "triangles and vertices must be arrays");
    auto indices = std::make_shared<std::vector<int32_t>>();
    for (const Json& triangle : triangles.Items()) {
        // Exactly three per entry keeps the flat index table a whole number of triangles.
        Require(triangle.IsArray() && triangle.Size() == 3, "a triangle has three vertices");
        for (const Json& index : triangle.Items()) {
            indices->push_back(JsonInt(index));
        }
    }
    cfg.mTriangles = std::move(indices);
    auto coords = std::make_shared<std::vector<Geo::Coord>>();
    for (const Json& vertex : vertices.Items()) {
        Require(vertex.IsObject() && vertex.Contains("x") && vertex.Contains("z"), "a vertex has x and z");
        // JSON coordinates are already fixed point, as in the binary form, and are rounded but not
        // scaled.
        coords->emplace_back(JsonInt(vertex["x"]), JsonInt(vertex["z"]));
    }
    cfg.mVertices = std::move(coords);
    if (const Json* types = mesh.Find("triangletypes"); types != nullptr && !types->IsNull()) {
        Require(types->IsArray(), "triangle types must be an array");
        // Sized by the triangles and not by the list: with 5 triangles and 3 types the last two
        // stay 0, and surplus types are ignored.
        std::vector<uint16_t> values(cfg.mTriangles->size() / 3, 0);
        for (size_t i = 0; i < values.size() && i < types->Size(); ++i) {
            const int32_t type = JsonInt(types->Items()[i]);
            Require(type >= 0 && type <= 0xFFFF, "triangle type out of range");
            values[i] = static_cast<uint16_t>(type);
        }
        cfg.mTriangleTypes = std::move(values);
    }
}

void MeshCfgReader::Check(const MeshCfg& cfg)
{
    CheckWorldValue(cfg.mMapWidth, "map width");
    CheckWorldValue(cfg.mMapHeight, "map height");
    Require(cfg.mMapWidth >= 0 && cfg.mMapHeight >= 0, "negative map size");
    CheckWorldValue(cfg.mMinX, "lower corner");
    CheckWorldValue(cfg.mMinZ, "lower corner");
    CheckWorldValue(cfg.mDefaultNavmeshInflectionDistance, "inflection distance");
    // Only has to be finite; zero and negative values pass.
    Require(std::isfinite(cfg.mOutlineEdgeGridSize), "outline-edge grid size");

    const auto& vertices = *cfg.mVertices;
    for (const Geo::Coord c : vertices) {
        Require(std::abs(static_cast<double>(c.X)) < kLargestCoord &&
                    std::abs(static_cast<double>(c.Z)) < kLargestCoord,
                "vertex out of range");
    }
    // ReadBinary makes this test only for files with regions; here it also covers JSON and
    // versions 1 and 2.
    Require(std::ranges::all_of(*cfg.mTriangles, [&](int32_t i) { return IsIndex(i, vertices.size()); }),
            "vertex index out of range");

    const size_t triangleCount = cfg.mTriangles->size() / 3;
    const auto& shared = cfg.mSharedEdgesStartAndEndVertexIndex;
    Require(shared.size() == cfg.mSharedEdgesAdjacentTriangleIndex.size(), "shared-edge arrays of unequal length");
    // Keeps the number of shared edges plus two more entries within a signed 32-bit id.
    Require(shared.size() < static_cast<size_t>(std::numeric_limits<int32_t>::max() - 2), "too many shared edges");
    // Without shared edges the edge ids may be missing altogether, as in JSON and in files before
    // version 7.
    if (!shared.empty()) {
        Require(cfg.mTriangleEdgeIDs.size() == triangleCount, "edge ids for every triangle");
    }
    for (const Vector2Int pair : shared) {
        Require(IsIndex(pair.x, vertices.size()) && IsIndex(pair.y, vertices.size()),
                "shared-edge vertex out of range");
    }
    for (const Vector2Int pair : cfg.mSharedEdgesAdjacentTriangleIndex) {
        for (const int32_t t : {pair.x, pair.y}) {
            // An edge with a triangle on one side only has -1 for the other.
            Require(t == -1 || IsIndex(t, triangleCount), "adjacent triangle out of range");
        }
    }
    for (const Vector2Int pair : cfg.mOutlineEdges) {
        Require(IsIndex(pair.x, cfg.mOutlineEdgeVertices.size()) && IsIndex(pair.y, cfg.mOutlineEdgeVertices.size()),
                "outline vertex out of range");
    }
    for (const Vector2 p : cfg.mOutlineEdgeVertices) {
        // Outline vertices are floats in world units, unlike mVertices, so they get the
        // world-value test.
        CheckWorldValue(p.x, "outline vertex");
        CheckWorldValue(p.y, "outline vertex");
    }
}

// The tables start empty and not null, so the code can dereference them without a test. The region
// list starts with one null entry, which JSON files and binary files before version 3 keep.
MeshCfg::MeshCfg()
    : mVertices(std::make_shared<const std::vector<Geo::Coord>>()),
      mTriangles(std::make_shared<const std::vector<int32_t>>()),
      mNavMeshRegions(1)
{}

std::unique_ptr<MeshCfg> MeshCfg::CreateMeshCfg(const std::string& filePath, const MapStreamTable& streams)
{
    // Compares the last four characters, case included: a name ending in "JSON" is read as binary.
    // The JSON path does not use the preloaded streams.
    if (filePath.ends_with("json")) {
        return CreateFromJson(filePath);
    }
    return CreateFromBinary(filePath, streams);
}

std::unique_ptr<MeshCfg> MeshCfg::CreateFromBinary(const std::string& filePath, const MapStreamTable& streams)
{
    // When a stream table is given its answer is final: a null stream from it is not followed by a
    // load from the resource manager.
    const TextStream stream = streams ? streams(filePath) : MapModuleResourceMgr::LoadTextStream(filePath, true);
    return CreateFromStream(stream);
}

std::unique_ptr<MeshCfg> MeshCfg::CreateFromStream(const TextStream& stream)
{
    if (!stream) {
        D::I().Warning("Failed to create mesh from stream: null stream");
        return nullptr;
    }
    return CreateFromBytes(*stream);
}

std::unique_ptr<MeshCfg> MeshCfg::CreateFromBytes(ByteSpan bytes)
{
    auto cfg = std::make_unique<MeshCfg>();
    try {
        ByteReader reader(bytes);
        // Check runs second because it compares tables with each other and needs all of them
        // filled.
        MeshCfgReader::ReadBinary(reader, *cfg);
        MeshCfgReader::Check(*cfg);
    } catch (const FormatError& error) {
        D::Error("Failed to create mesh from stream: {0}", error.what());
        return nullptr;
    }
    return cfg;
}

std::unique_ptr<MeshCfg> MeshCfg::CreateFromJson(const std::string& filePath)
{
    std::string text;
    try {
        text = File::ReadText(filePath);
    } catch (const std::exception& error) {
        // Carries on with empty text, which CreateFromJsonText logs and turns into null.
        D::Error("Failed to read json file {0}: {1}", filePath, error.what());
    }
    return CreateFromJsonText(text);
}

std::unique_ptr<MeshCfg> MeshCfg::CreateFromJsonText(std::string_view text)
{
    if (text.empty()) {
        D::Error("Failed to create from json: empty texts");
        return nullptr;
    }
    const std::optional<Json> document = Json::TryParse(text);
    // Text that does not parse, like a format error below, gives null without a log entry.
    if (!document) {
        return nullptr;
    }
    auto cfg = std::make_unique<MeshCfg>();
    try {
        MeshCfgReader::ReadJson(*document, *cfg);
        MeshCfgReader::Check(*cfg);
    } catch (const FormatError&) {
        return nullptr;
    }
    return cfg;
}

void MeshCfg::CreateNavMeshRegions(const std::vector<int32_t>& regionEndTriangleIndex,
                                   const std::vector<int32_t>& regionIDs, const std::vector<bool>& isSpecialRegion)
{
    // One region per end index, each starting right after the one before. Ends 3 and 9 give
    // triangles 0 to 3 and 4 to 9.
    mNavMeshRegions.assign(regionEndTriangleIndex.size(), nullptr);
    int32_t first = 0;
    for (size_t i = 0; i < regionEndTriangleIndex.size(); ++i) {
        const int32_t last = regionEndTriangleIndex[i];
        const std::shared_ptr<INavigationMap> map = INavigationMap::current();
        // A size of 0 is taken from the current map before the tree is created, and it is written
        // to the config, so later readers of the size see it too.
        if (mMapWidth == 0 && map) {
            mMapWidth = map->mapWidth();
        }
        if (mMapHeight == 0 && map) {
            mMapHeight = map->mapHeight();
        }
        const int startIndex = 3 * first;
        // Index of the last corner of the last triangle: triangles 4 to 9 cover indices 12 to 29.
        const int endIndex = 3 * last + 2;
        auto tree = std::make_unique<TriangleQuadTreeCoord<int32_t>>();
        // The last argument depends on the number of indices: 99 triangles have 297 and get 2,
        // while 100 triangles have 300 and get 5.
        tree->Create("navmesh regions", {mMinX, mMinZ}, {mMapWidth, mMapHeight}, mVertices, *mTriangles, startIndex,
                     endIndex, endIndex - startIndex + 1 < kSmallRegionIndices ? 2 : 5);
        auto region = std::make_shared<NavMeshRegion>();
        region->quadTree = std::move(tree);
        // The id and flag lists run parallel to the end list; at() throws if one of them is
        // shorter.
        region->regionID = regionIDs.at(i);
        region->isSpecialRegion = isSpecialRegion.at(i);
        mNavMeshRegions[i] = std::move(region);
        first = last + 1;
    }
}

uint16_t MeshCfg::GetTriangleType(int32_t triangleIndex) const
{
    // A table with one type per triangle wins over the ranges, and an index outside it gives 0.
    if (mTriangleTypes) {
        return IsIndex(triangleIndex, mTriangleTypes->size()) ? (*mTriangleTypes)[static_cast<size_t>(triangleIndex)]
                                                              : 0;
    }
    if (mTriangleTypeRanges) {
        for (const TypeRange& range : *mTriangleTypeRanges) {
            // Both ends belong to the range, and the first match wins: a range from 10 to 19
            // includes triangle 19 but not 20.
            if (range.startIndex <= triangleIndex && triangleIndex <= range.endIndex) {
                return range.type;
            }
        }
    }
    return 0;
}

std::vector<Geo::Triangle> MeshCfg::GenTrianglesInRuntime() const
{
    std::vector<Geo::Triangle> triangles = GenTrianglesInEditor();
    // Adds the stored edge ids to the plain triangles and stops at the shorter list, so a mesh
    // without stored ids returns its triangles as GenTrianglesInEditor made them.
    for (size_t t = 0; t < triangles.size() && t < mTriangleEdgeIDs.size(); ++t) {
        const auto& ids = mTriangleEdgeIDs[t];
        triangles[t].SetEdgeIDs(ids[0], ids[1], ids[2]);
    }
    return triangles;
}

std::vector<Geo::Triangle> MeshCfg::GenTrianglesInEditor() const
{
    const auto& indices = *mTriangles;
    std::vector<Geo::Triangle> triangles;
    triangles.reserve(indices.size() / 3);
    // Triangle t takes entries 3t to 3t + 2, so triangle 2 uses 6, 7 and 8; an incomplete triple
    // at the end is left out.
    for (size_t t = 0; t < indices.size() / 3; ++t) {
        const auto index = static_cast<int32_t>(t);
        triangles.emplace_back(index, indices[3 * t], indices[3 * t + 1], indices[3 * t + 2], GetTriangleType(index));
    }
    return triangles;
}

} // namespace QEL::Map::Nav
