#pragma once

#include "base/bytes/ByteReader.h"
#include "base/math/Vector3.h"
#include "map/data/MapDataSectionType.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerramoldData.h"
#include "map/data/TerritoryLayerData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace QEL::Map::config {

/// One import of a map data file of major version 2: the reader, the result so far and the section being read. The
/// sections' loaders are its members, spread over one file per group of sections. Every count is checked against the
/// bytes left and every index against its table, so that a damaged file throws `FormatError` and nothing later can
/// address a missing element.
class MapImport
{
public:
    MapImport(ByteReader& reader, const std::string& mapName, int32_t majorVersion, int32_t minorVersion);

    Ptr<TerramoldData> Run();

private:
    /// What every layer section begins with, once it is present.
    struct LayerFrame
    {
        int32_t version = 0;
        int32_t layerID = 0;
        std::string name;
        Vector3 origin;
    };

    /// The encodings of the items of a layer's detail levels, which differ in what follows the common fields.
    enum class LODItems
    {
        Basic,
        ComplexGrid,
        Flagged,
        TileBlock,
        VaryingTile,
        Territory,
    };

    // The section table.
    void LoadHeader();
    /// Enters a section that a map must have, or throws. Leaves the section before first.
    void EnterRequired(MapDataSectionType type);
    /// Throws unless the section entered last was read to its end; see `NewestSectionVersion`.
    void LeaveSection();
    size_t EndOfSectionAt(size_t start) const;
    /// Enters a section when the table has it.
    bool EnterOptional(MapDataSectionType type);
    /// The frame of a layer section, or none when the section is absent or not present.
    std::optional<LayerFrame> EnterLayer(MapDataSectionType type);
    template <class T>
    Ptr<T> NewLayer(const LayerFrame& frame) const;

    // Checked reading.
    [[noreturn]] void Fail(const std::string& what) const;
    /// A count of elements that take at least `elementSize` bytes each.
    size_t ReadCount(size_t elementSize);
    /// rows × cols cells of at least `cellSize` bytes each.
    size_t CheckCells(int32_t rows, int32_t cols, size_t cellSize) const;
    void CheckStringIndex(int64_t index) const;
    Ptr<MapLayerLODConfig> ReadLODConfig(LODItems items);
    void ReadRenderTexturePass(MapLayerLODConfig& config);
    void ReadFlagPass(MapLayerLODConfig& config);
    void ReadTileCountPass(MapLayerLODConfig& config);
    Ptr<RuntimePropertyManager> LoadProperties();

    // The sections of the whole map.
    void LoadSetting();
    void LoadModelTemplates();
    Ptr<ModelTemplate> LoadModelTemplateV1();
    void LoadTerrainPrefabManager();
    void LoadVaryingTileSizeTerrainPrefabManager();
    void LoadCamera();
    void LoadPluginLayerList();

    // The layers, in the order in which the map makes them.
    void LoadMapLayers();
    void AddLayer(const Ptr<MapLayerData>& layer);

    Ptr<MapLayerData> LoadBlendTerrainLayerData();
    Ptr<BlendTerrainTileData> LoadBlendTerrainTileDataV1(int32_t layerID);
    Ptr<MapLayerData> LoadSimpleBlendTerrainLayerData();
    Ptr<MapLayerData> LoadTileBlockTerrainLayerData();
    Ptr<MapLayerData> LoadVaryingTileSizeTerrainLayerData();
    Ptr<VaryingTileSizeTerrainTileData> LoadVaryingTileSizeTerrainTileDataV1(int32_t layerID);
    Ptr<MapLayerData> LoadSplitFogLayerData();

    Ptr<MapLayerData> LoadGridModelLayerData();
    Ptr<MapLayerData> LoadModelLayerData();
    Ptr<MapLayerData> LoadCircleBorderLayerData();
    Ptr<MapLayerData> LoadShapeLayerData();
    Ptr<ShapeData> LoadShapeData();
    Ptr<MapLayerData> LoadRailwayLayerData();
    Ptr<MapLayerData> LoadLODLayerData();
    Ptr<MapLayerData> LoadRiverLayerData();
    Ptr<MapLayerData> LoadComplexGridModelLayerData(MapDataSectionType section);
    void ReadPlacement(MapObjectData& object);

    Ptr<MapLayerData> LoadNewCityTerritoryLayerV2();
    Ptr<MapLayerData> LoadNewCityTerritoryLayer();
    Ptr<CityTerritorySubLayerData> LoadTerritorySubLayer(bool secondForm);
    Ptr<CityTerritoryData> LoadTerritory(bool secondForm, size_t blockCount);
    Ptr<MapLayerData> LoadRegionLayer();
    Ptr<MapLayerData> LoadRegionColorLayer();

    // What constrains movement and the camera.
    void LoadMapObstacles();
    void LoadLocalObstacles();
    void LoadGlobalObstacles();
    void LoadCameraCollider();
    void LoadGridRegionSetting();

    ByteReader& mReader;
    const std::string& mMapName;
    Ptr<TerramoldData> mEditorData;
    MapDataSectionType mSection = MapDataSectionType::Total;
    /// Where the section being read ends, and its version; none before the first and after the last.
    std::optional<size_t> mSectionEnd;
    int32_t mSectionVersion = 0;
};

template <class T>
Ptr<T> MapImport::NewLayer(const LayerFrame& frame) const
{
    const Ptr<T> layer = New<T>();
    layer->SetID(frame.layerID);
    layer->name = frame.name;
    layer->origin = frame.origin;
    layer->bindingIDs = {0};
    layer->active = true;
    return layer;
}

} // namespace QEL::Map::config
