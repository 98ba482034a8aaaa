/*
 * Turns a map data file into one tree of records. Run reads the table of section offsets first,
 * then the sections in a fixed order, each reached by seeking to its offset through EnterRequired.
 * Entering a section closes the one before and checks that it was read to its end, so the current
 * section, its end and its version are state that the loaders share. A FormatError leaves Run with
 * the name of the section being read.
 */
#include "map/data/MapImport.h"

#include "base/text/Format.h"
#include "map/data/MapBinaryImporterV2.h"
#include "map/module/MapModule.h"
#include "map/utils/Hash.h"
#include "map/utils/PropertyData.h"
#include "map/utils/Readers.h"

#include <array>
#include <limits>
#include <utility>

namespace QEL::Map::config {
namespace {

// Indexed by the value of MapDataSectionType, so the names must keep the order of its enumerators.
// A new enumerator without a name here still compiles and leaves a null pointer, from which
// SectionName cannot build a string.
constexpr std::array<const char*, static_cast<size_t>(MapDataSectionType::Total)> kSectionNames = {
    "BlendTerrainLayer",
    "CameraCollider",
    "Camera",
    "CircleBorderLayer",
    "GridModelLayer2",
    "GlobalObstacles",
    "GridModelLayer",
    "GridRegionSetting",
    "LocalObstacles",
    "LODLayer",
    "ModelLayer",
    "ModelTemplate",
    "PolygonRiverLayer",
    "RailwayLayer",
    "Setting",
    "TerrainPrefabManager",
    "SplitFogLayer",
    "SimpleBlendTerrainLayer",
    "CityTerritoryLayer",
    "TileBlockTerrainLayer",
    "PluginLayerList",
    "RegionLayer",
    "RegionColorLayer",
    "DecorationBorderLayer",
    "NewCityTerritoryLayer",
    "VaryingTileSizeTerrainLayer",
    "VaryingTileSizeTerrainPrefabManager",
    "NewCityTerritoryLayerV2",
    "ShapeLayer",
};

/// A fault that names its section already.
class SectionError final : public FormatError
{
public:
    using FormatError::FormatError;
};

// Total, which mSection holds until the first section is entered, lies outside the names, so
// faults in the offset table are reported under "header".
std::string SectionName(MapDataSectionType type)
{
    const auto index = static_cast<size_t>(type);
    return index < kSectionNames.size() ? kSectionNames[index] : "header";
}

// The fewest bytes of one item of a layer's detail levels, by its encoding: change zoom, threshold and hide flag,
// then what the encoding adds.
size_t LODItemSize(int items)
{
    // Follows the order of LODItems and the reads in ReadLODConfig, and must change with both. The
    // three 32-bit fields of TileBlock make 12, so its item takes 9 + 12 = 21 bytes.
    constexpr std::array<size_t, 6> kExtra = {4, 5, 8, 12, 13, 0};
    return 9 + kExtra.at(static_cast<size_t>(items));
}

} // namespace

Ptr<TerramoldData> MapBinaryImporterV2::Load(int32_t minorVersion, const std::string& mapName, ByteReader& reader) const
{
    return MapImport(reader, mapName, mVersion, minorVersion).Run();
}

// A table shorter than the enumeration simply lacks the later sections: they yield -1, and callers
// treat a negative offset as absent.
int64_t MapBinaryImporterV2::GetSectionDataStartPosition(std::span<const int64_t> table, MapDataSectionType type)
{
    const auto index = static_cast<size_t>(type);
    return index < table.size() ? table[index] : -1;
}

MapImport::MapImport(ByteReader& reader, const std::string& mapName, int32_t majorVersion, int32_t minorVersion)
    : mReader(reader), mMapName(mapName), mEditorData(New<TerramoldData>())
{
    mEditorData->version = {majorVersion, minorVersion};
    mEditorData->map->groundTileSize = MapModule::defaultGroundTileSize();
    mEditorData->map->frontTileSize = MapModule::defaultFrontTileSize();
}

Ptr<TerramoldData> MapImport::Run()
{
    try {
        // The order matters: EnterRequired needs the table from the header, and CheckStringIndex
        // looks into the string table of the model templates, so sections that use it must come
        // after those.
        LoadHeader();
        LoadSetting();
        LoadModelTemplates();
        LoadTerrainPrefabManager();
        LoadVaryingTileSizeTerrainPrefabManager();
        LoadCamera();
        LoadMapLayers();
        LoadMapObstacles();
        LoadGridRegionSetting();
        // No later section closes the last one, so its end is checked here.
        LeaveSection();
    } catch (const SectionError&) {
        // Caught ahead of its base class, as the handler below would put the section's name in
        // front a second time.
        throw;
    } catch (const FormatError& error) {
        Fail(error.what());
    }
    return mEditorData;
}

void MapImport::LoadHeader()
{
    const size_t count = ReadCount(8);
    mEditorData->sectionDataOffset.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        mEditorData->sectionDataOffset.push_back(mReader.ReadInt64());
    }
}

void MapImport::EnterRequired(MapDataSectionType type)
{
    // Must come before the new section and version are set, since it judges the old section by
    // them and by the reader's position.
    LeaveSection();
    mSection = type;
    const int64_t start = MapBinaryImporterV2::GetSectionDataStartPosition(mEditorData->sectionDataOffset, type);
    if (start < 0) {
        Fail("the map needs this section and has none");
    }
    if (static_cast<uint64_t>(start) > mReader.Size()) {
        Fail(Format("it would begin at byte {0}, past the end", start));
    }
    mReader.Seek(static_cast<size_t>(start));
    mSectionEnd = EndOfSectionAt(static_cast<size_t>(start));
    mSectionVersion = 0;
    // Only a peek: the first four bytes are kept as the version for LeaveSection, then the reader
    // goes back so that the loader can read them itself. With fewer than four bytes left the
    // version stays 0.
    if (mReader.Remaining() >= sizeof(int32_t)) {
        mSectionVersion = mReader.ReadInt32();
        mReader.Seek(static_cast<size_t>(start));
    }
}

size_t MapImport::EndOfSectionAt(size_t start) const
{
    // Sections lie anywhere after the table, in any order: one ends where the next begins, or with the file.
    size_t end = mReader.Size();
    // With offsets 100, 400, 250 and -1 in a file of 600 bytes, the section at 100 ends at 250,
    // the one at 250 at 400 and the one at 400 at 600.
    for (const int64_t other : mEditorData->sectionDataOffset) {
        if (other >= 0 && static_cast<uint64_t>(other) > start && static_cast<uint64_t>(other) < end) {
            end = static_cast<size_t>(other);
        }
    }
    return end;
}

void MapImport::LeaveSection()
{
    if (!mSectionEnd) {
        return;
    }
    const size_t end = *std::exchange(mSectionEnd, std::nullopt);
    // A section that a newer tool wrote may end in fields that this reader does not know. Any other one that stops
    // short of its end, or runs past it, does not read as it was written: zeros read as absent layers and empty lists,
    // and the map would show with its content gone.
    if (mSectionVersion <= NewestSectionVersion(mSection) && mReader.Position() != end) {
        Fail(Format("its version {0} reads to byte {1}, but its bytes run to {2}", mSectionVersion, mReader.Position(),
                    end));
    }
}

bool MapImport::EnterOptional(MapDataSectionType type)
{
    // When the table lacks the section nothing changes: the section before stays open and is
    // checked at the next entry that goes ahead, or at the end of Run.
    if (MapBinaryImporterV2::GetSectionDataStartPosition(mEditorData->sectionDataOffset, type) < 0) {
        return false;
    }
    EnterRequired(type);
    return true;
}

std::optional<MapImport::LayerFrame> MapImport::EnterLayer(MapDataSectionType type)
{
    if (!EnterOptional(type)) {
        return std::nullopt;
    }
    LayerFrame frame;
    frame.version = mReader.ReadInt32();
    // The section is entered by now, so one marked as not present must end right after this flag,
    // or LeaveSection throws, unless its version is newer than the known ones.
    if (!mReader.ReadBool()) {
        return std::nullopt;
    }
    frame.layerID = mReader.ReadInt32();
    frame.name = Utils::ReadString(mReader);
    frame.origin = Utils::ReadVector3(mReader);
    return frame;
}

void MapImport::Fail(const std::string& what) const
{
    throw SectionError(Format("section {0}: {1}", SectionName(mSection), what));
}

size_t MapImport::ReadCount(size_t elementSize)
{
    const size_t at = mReader.Position();
    const int32_t count = mReader.ReadInt32();
    if (count < 0) {
        Fail(Format("a negative count {0} at byte {1}", count, at));
    }
    // Dividing the bytes left avoids the overflow that count times size could bring, and the
    // minimum of 1 prevents a division by zero. With 100 bytes left and 12 per element, a count of
    // 8 passes and 9 fails.
    if (static_cast<size_t>(count) > mReader.Remaining() / std::max<size_t>(elementSize, 1)) {
        Fail(Format("{0} elements at byte {1} cannot fit in the {2} bytes left", count, at, mReader.Remaining()));
    }
    return static_cast<size_t>(count);
}

size_t MapImport::CheckCells(int32_t rows, int32_t cols, size_t cellSize) const
{
    // Signs are checked before widening, which would turn -1 into a huge number. Two non-negative
    // 32-bit factors cannot overflow 64 bits; a zero on either side gives 0 cells and passes.
    if (rows < 0 || cols < 0) {
        Fail(Format("a grid of {0} rows and {1} columns", rows, cols));
    }
    const uint64_t cells = static_cast<uint64_t>(rows) * static_cast<uint64_t>(cols);
    if (cells > mReader.Remaining() / std::max<size_t>(cellSize, 1)) {
        Fail(Format("a grid of {0} × {1} cells cannot fit in the {2} bytes left", rows, cols, mReader.Remaining()));
    }
    return static_cast<size_t>(cells);
}

void MapImport::CheckStringIndex(int64_t index) const
{
    // An empty table admits no index, not even 0.
    if (index < 0 || static_cast<uint64_t>(index) >= mEditorData->modelTemplates->stringTables.size()) {
        Fail(Format("the asset index {0} lies outside the {1} paths of the string table", index,
                    mEditorData->modelTemplates->stringTables.size()));
    }
}

Ptr<MapLayerLODConfig> MapImport::ReadLODConfig(LODItems items)
{
    const size_t count = ReadCount(LODItemSize(static_cast<int>(items)));
    const Ptr<MapLayerLODConfig> config = New<MapLayerLODConfig>();
    // A new config already holds the default level "lod height 0"; left in, it would shift the
    // file's levels by one.
    config->lodConfigs.clear();
    config->lodConfigs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        MapLayerLODConfigItem item;
        item.name.clear();
        item.changeZoom = mReader.ReadFloat();
        item.changeZoomThreshold = mReader.ReadFloat();
        item.hideObject = mReader.ReadBool();
        // The reads in each case follow the byte order of the file, so they cannot be swapped.
        switch (items) {
        case LODItems::Basic:
            item.shaderLOD = mReader.ReadInt32();
            break;
        case LODItems::ComplexGrid:
            item.shaderLOD = mReader.ReadInt32();
            item.useRenderTexture = mReader.ReadBool();
            break;
        case LODItems::Flagged:
            item.shaderLOD = mReader.ReadInt32();
            item.flag = static_cast<MapLayerLODConfigFlag>(mReader.ReadInt32());
            break;
        case LODItems::TileBlock:
            item.shaderLOD = mReader.ReadInt32();
            item.flag = static_cast<MapLayerLODConfigFlag>(mReader.ReadInt32());
            item.terrainLODTileCount = mReader.ReadInt32();
            break;
        case LODItems::VaryingTile:
            item.shaderLOD = mReader.ReadInt32();
            item.useRenderTexture = mReader.ReadBool();
            item.flag = static_cast<MapLayerLODConfigFlag>(mReader.ReadInt32());
            item.terrainLODTileCount = mReader.ReadInt32();
            break;
        case LODItems::Territory:
            // Nothing is stored beyond the common fields, so the value is set here.
            item.shaderLOD = 100;
            break;
        }
        config->lodConfigs.push_back(std::move(item));
    }
    return config;
}

// Reads a column of one flag per level. It has no count of its own, so the config must already
// hold all its levels: three levels take three flags.
void MapImport::ReadRenderTexturePass(MapLayerLODConfig& config)
{
    for (MapLayerLODConfigItem& item : config.lodConfigs) {
        item.useRenderTexture = mReader.ReadBool();
    }
}

void MapImport::ReadFlagPass(MapLayerLODConfig& config)
{
    for (MapLayerLODConfigItem& item : config.lodConfigs) {
        item.flag = static_cast<MapLayerLODConfigFlag>(mReader.ReadInt32());
    }
}

void MapImport::ReadTileCountPass(MapLayerLODConfig& config)
{
    for (MapLayerLODConfigItem& item : config.lodConfigs) {
        item.terrainLODTileCount = mReader.ReadInt32();
    }
}

Ptr<RuntimePropertyManager> MapImport::LoadProperties()
{
    // An entry takes at least its name's count, its hash and its type.
    const size_t count = ReadCount(12);
    const bool hasHashCollision = mReader.ReadBool();
    std::vector<Ptr<PropertyBase>> properties;
    properties.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::string name = Utils::ReadString(mReader);
        const int32_t hash = mReader.ReadInt32();
        const auto type = static_cast<PropertyType>(mReader.ReadInt32());
        // Each case makes a single read among the arguments of New. C++ leaves the order of
        // arguments open, so two reads in one call could take their bytes in the wrong order.
        switch (type) {
        case PropertyType::Float:
            properties.push_back(New<PropertyData<float>>(std::move(name), hash, type, mReader.ReadFloat()));
            break;
        case PropertyType::Int:
            properties.push_back(New<PropertyData<int32_t>>(std::move(name), hash, type, mReader.ReadInt32()));
            break;
        case PropertyType::Bool:
            properties.push_back(New<PropertyData<bool>>(std::move(name), hash, type, mReader.ReadBool()));
            break;
        case PropertyType::String:
            properties.push_back(
                New<PropertyData<std::string>>(std::move(name), hash, type, Utils::ReadString(mReader)));
            break;
        case PropertyType::Vector2:
            properties.push_back(New<PropertyData<Vector2>>(std::move(name), hash, type, Utils::ReadVector2(mReader)));
            break;
        case PropertyType::Vector3:
            properties.push_back(New<PropertyData<Vector3>>(std::move(name), hash, type, Utils::ReadVector3(mReader)));
            break;
        case PropertyType::Vector4:
            properties.push_back(New<PropertyData<Vector4>>(std::move(name), hash, type, Utils::ReadVector4(mReader)));
            break;
        case PropertyType::Color:
            // Stored in bytes here, unlike the property lists of shapes.
            properties.push_back(
                New<PropertyData<Color>>(std::move(name), hash, type, Color(Utils::ReadColor32(mReader))));
            break;
        case PropertyType::IntArray:
            properties.push_back(
                New<PropertyData<std::vector<int32_t>>>(std::move(name), hash, type, Utils::ReadIntArray(mReader)));
            break;
        default:
            // Its value has no known size, so nothing after it can be read.
            Fail(Format("the property \"{0}\" has the unknown type {1}", name, static_cast<int32_t>(type)));
        }
    }
    return New<RuntimePropertyManager>(std::move(properties), hasHashCollision);
}

} // namespace QEL::Map::config
