/*
 * Writes a whole map data file into one growing buffer: a header, a table of section offsets, then
 * the sections in a fixed order. Each section opens with its version number, which decides the
 * fields that follow, and its start is noted so that the table can be filled in once everything is
 * written. Layers are dispatched by their runtime kind to a body method, behind a frame that all
 * layers share. Most later additions are appended as extra passes over data already written, which
 * keeps the earlier bytes of a section the same across versions. Few of these passes repeat a
 * count, so their order matters.
 */
#include "mapgen/MapDataWriter.h"

#include "base/bytes/ByteWriter.h"
#include "map/data/TerrainLayerData.h"
#include "map/data/TerritoryLayerData.h"
#include "map/utils/PropertyData.h"

#include <stdexcept>

namespace mapgen {
namespace {

using namespace base;
using namespace QEL::Map;
using namespace QEL::Map::config;
using base::ByteWriter;
using Section = MapDataSectionType;

/// One file being written: the bytes so far and where each section began.
class FileWriter
{
public:
    FileWriter(const MapDataWriter::Options& options, const TerramoldData& data) : mOptions(options), mData(data) {}

    base::Bytes Write();

private:
    int32_t VersionOf(Section section) const
    {
        // A version given in the options wins over the newest one, which allows a single section
        // to be written in an older form while the rest stay current.
        const auto found = mOptions.versions.find(section);
        return found != mOptions.versions.end() ? found->second : MapDataWriter::NewestVersion(section);
    }

    /// Begins a section and returns its version, or none when the section stays out of the file.
    std::optional<int32_t> Begin(Section section)
    {
        const auto index = static_cast<int32_t>(section);
        // A section needs a slot in the table to be written. With a table of 20 slots, section 19
        // can go out and section 20 is left out, just as if it had been listed in `omitted`.
        if (index >= mOptions.tableSize || mOptions.omitted.contains(section)) {
            return std::nullopt;
        }
        // The offset counts from the beginning of the file and points at the section's version
        // number, so it has to be taken before that number is written. A section has one slot:
        // beginning it again replaces the earlier offset.
        mStarts[static_cast<size_t>(index)] = static_cast<int64_t>(w.Data().size());
        const int32_t version = VersionOf(section);
        Int(version);
        return version;
    }

    // Encodings.
    void Int(int32_t v) { w.WriteInt32(v); }
    void Float(float v) { w.WriteFloat(v); }
    void Bool(bool v) { w.WriteBool(v); }
    void Count(size_t n) { w.WriteInt32(static_cast<int32_t>(n)); }
    void String(const std::string& s)
    {
        // The length is in bytes, not in characters, so text with multi-byte characters has a
        // larger count than it shows.
        Count(s.size());
        w.WriteText(s);
    }
    void Vec2(Vector2 v)
    {
        Float(v.x);
        Float(v.y);
    }
    void Vec3(Vector3 v)
    {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Vec4(Vector4 v)
    {
        Vec3({v.x, v.y, v.z});
        Float(v.w);
    }
    void Quat(Quaternion q) { Vec4({q.x, q.y, q.z, q.w}); }
    void Col(Color c) { Vec4({c.r, c.g, c.b, c.a}); }
    void Col32(Color32 c)
    {
        w.WriteByte(c.r);
        w.WriteByte(c.g);
        w.WriteByte(c.b);
        w.WriteByte(c.a);
    }
    void Vec2I(Vector2Int v)
    {
        Int(v.x);
        Int(v.y);
    }
    void RectOf(const Rect& r)
    {
        // A rectangle is stored as its two corners, not as a corner and a size.
        Vec2(r.Min());
        Vec2(r.Max());
    }
    void BoundsOf(const Bounds& b)
    {
        Vec3(b.Min());
        Vec3(b.Max());
    }
    template <class T, class F>
    void Array(const std::vector<T>& values, F write)
    {
        // The count goes first, then each value through the member function passed in. Grids whose
        // size is already known from their rows and columns bypass this method, since a count
        // there would shift the rest of the section.
        Count(values.size());
        for (const T& value : values) {
            (this->*write)(value);
        }
    }
    void Ints(const std::vector<int32_t>& v) { Array(v, &FileWriter::Int); }
    void Strings(const std::vector<std::string>& v) { Array(v, &FileWriter::String); }
    void FloatArray(const std::optional<std::vector<float>>& v)
    {
        // Missing values and an empty list give the same bytes, a count of 0, so a reader cannot
        // tell them apart.
        if (!v) {
            Count(0);
            return;
        }
        Array(*v, &FileWriter::Float);
    }
    void CurveOf(const Curve& curve)
    {
        Count(curve.keys.size());
        for (const Keyframe& key : curve.keys) {
            Float(key.time);
            Float(key.value);
            Float(key.inTangent);
            Float(key.outTangent);
            Float(key.inWeight);
            Float(key.outWeight);
            // The two weights become two bits: 1 when the in-weight differs from the default, 2
            // when the out-weight does. A key with both changed gets 3, and one with both at the
            // default gets 0.
            const int32_t weighted = (key.inWeight != Keyframe::kDefaultWeight ? 1 : 0) |
                                     (key.outWeight != Keyframe::kDefaultWeight ? 2 : 0);
            Int(weighted);
        }
        Int(static_cast<int32_t>(curve.preWrapMode));
        Int(static_cast<int32_t>(curve.postWrapMode));
    }

    // Selects which fields a level-of-detail item carries in the layer's section. Territory stops
    // after the zoom, its threshold and the hide switch; Basic adds the shader level. On top of
    // Basic, ComplexGrid has the render-texture switch, Flagged has the flag, TileBlock has flag
    // and tile count, and VaryingTile has all three. A field left out here may be added by a later
    // pass.
    enum class LODItems
    {
        Basic,
        ComplexGrid,
        Flagged,
        TileBlock,
        VaryingTile,
        Territory,
    };

    void LODConfig(const Ptr<MapLayerLODConfig>& config, LODItems items)
    {
        // A layer without a configuration is written as one with no levels. The empty vector must
        // be a named local, as `lods` is a reference that may bind to it.
        const std::vector<MapLayerLODConfigItem> none;
        const std::vector<MapLayerLODConfigItem>& lods = config ? config->lodConfigs : none;
        Count(lods.size());
        for (const MapLayerLODConfigItem& item : lods) {
            Float(item.changeZoom);
            Float(item.changeZoomThreshold);
            Bool(item.hideObject);
            if (items == LODItems::Territory) {
                continue;
            }
            Int(item.shaderLOD);
            if (items == LODItems::ComplexGrid || items == LODItems::VaryingTile) {
                Bool(item.useRenderTexture);
            }
            if (items == LODItems::Flagged || items == LODItems::TileBlock || items == LODItems::VaryingTile) {
                Int(static_cast<int32_t>(item.flag));
            }
            if (items == LODItems::TileBlock || items == LODItems::VaryingTile) {
                Int(item.terrainLODTileCount);
            }
        }
    }
    // Runs over the same items as LODConfig but writes no count, so LODConfig must have gone
    // before it in the section. Without a configuration nothing is written, which agrees with the
    // count of 0 given there.
    template <class F>
    void Pass(const Ptr<MapLayerLODConfig>& config, F write)
    {
        if (config) {
            for (const MapLayerLODConfigItem& item : config->lodConfigs) {
                write(item);
            }
        }
    }
    void RenderTexturePass(const Ptr<MapLayerLODConfig>& config)
    {
        Pass(config, [this](const MapLayerLODConfigItem& item) { Bool(item.useRenderTexture); });
    }
    void FlagPass(const Ptr<MapLayerLODConfig>& config)
    {
        Pass(config, [this](const MapLayerLODConfigItem& item) { Int(static_cast<int32_t>(item.flag)); });
    }
    void TileCountPass(const Ptr<MapLayerLODConfig>& config)
    {
        Pass(config, [this](const MapLayerLODConfigItem& item) { Int(item.terrainLODTileCount); });
    }
    /// The basic levels of detail, and from the section's second version their render-texture switches.
    void LODConfigWithRenderTextures(const Ptr<MapLayerLODConfig>& config, int32_t version)
    {
        LODConfig(config, LODItems::Basic);
        if (version >= 2) {
            RenderTexturePass(config);
        }
    }

    /// A grid's size: its rows and columns, in the order of the layer's fields, then a cell's width and height.
    void TileGrid(int32_t rows, int32_t cols, float tileWidth, float tileHeight)
    {
        Int(rows);
        Int(cols);
        Float(tileWidth);
        Float(tileHeight);
    }
    /// Values of two bytes or of one, each as it stands, without their count.
    void UInt16s(const std::vector<uint16_t>& values)
    {
        for (const uint16_t value : values) {
            w.WriteUInt16(value);
        }
    }
    void ByteValues(const std::vector<uint8_t>& values)
    {
        for (const uint8_t value : values) {
            w.WriteByte(value);
        }
    }
    /// A cell of a terrain grid: whether it holds a tile and, if so, the tile's fields that every terrain shares.
    template <class Tile>
    bool TerrainTile(const Ptr<Tile>& tile)
    {
        Bool(bool(tile));
        if (tile) {
            Int(tile->id());
            Int(tile->templateID);
            Int(tile->type);
            Int(tile->index);
        }
        // The result lets the caller append fields of its own kind of tile straight after the
        // shared ones, and only for cells that hold a tile.
        return bool(tile);
    }
    /// Whether a path is there and, if so, the path.
    void OptionalPath(const std::string& path)
    {
        Bool(!path.empty());
        if (!path.empty()) {
            String(path);
        }
    }
    /// Whether a cell's tile has heights of its own and, if so, the heights.
    template <class Tile>
    void TileHeights(const Ptr<Tile>& tile)
    {
        // An empty cell and a tile without heights both give a single false, so the pass yields an
        // entry for every cell and stays in step with the grid.
        const bool hasHeights = tile && tile->heights;
        Bool(hasHeights);
        if (hasHeights) {
            FloatArray(tile->heights);
        }
    }

    /// A layer's section, unless it stays out of the file: the frame that every layer has, then what `body` writes
    /// of the layer in the section's version.
    template <class T>
    void LayerSection(Section section, const std::type_identity_t<T>& layer,
                      void (FileWriter::*body)(const T&, int32_t))
    {
        // T is deduced from `body` alone, because type_identity_t keeps `layer` out of the
        // deduction. A mismatch between a layer and its body method therefore fails to compile
        // unless the layer converts to that type.
        const std::optional<int32_t> version = Begin(section);
        if (!version) {
            return;
        }
        // The flag says that a layer follows. It is constant because this method is only reached
        // with a layer at hand.
        Bool(true);
        Int(layer.id());
        String(layer.name);
        Vec3(layer.origin);
        (this->*body)(layer, *version);
    }

    /// A layer of objects: its size and each object, which `write` writes.
    template <class Object, class F>
    void Objects(const MapObjectLayerData& layer, F write)
    {
        Float(layer.width);
        Float(layer.height);
        Count(layer.objects.size());
        for (const Ptr<MapObjectData>& object : layer.objects) {
            // Every object of the layer has to be of the kind named by the caller, as the result
            // of the cast is dereferenced at once.
            write(*object.As<Object>());
        }
    }

    // Writes id, position, rotation and scale, leaving out the last two when they change nothing.
    // The flags work the other way round from those of OptionalPath: true means that no value
    // follows. An object turned but not scaled gives false, its quaternion, then true.
    void Placement(const MapObjectData& object)
    {
        Int(object.id());
        Vec3(object.position);
        const bool identity = object.rotation == Quaternion::Identity;
        Bool(identity);
        if (!identity) {
            Quat(object.rotation);
        }
        const bool unit = object.scale == Vector3::One;
        Bool(unit);
        if (!unit) {
            Vec3(object.scale);
        }
    }

    void PropertyList(const Ptr<PropertyDatas>& properties);
    void PropertyTable(const Ptr<RuntimePropertyManager>& properties);
    // How PropertyValue stores a colour: Yes gives four bytes, No gives four floats. The two
    // callers differ in this, so a colour from a property list cannot be read as one from a
    // property table.
    enum class ColourBytes
    {
        No,
        Yes,
    };
    void PropertyValue(const PropertyBase& prop, ColourBytes colour);

    void Setting();
    void ModelTemplatesSection();
    void TerrainPrefabs();
    void VaryingTerrainPrefabs();
    void CameraSection();
    void Layer(const Ptr<MapLayerData>& layer, bool& decorationGridWritten);
    void BlendTerrain(const BlendTerrainLayerData& layer, int32_t v);
    void SimpleBlend(const SimpleBlendTerrainLayerData& layer, int32_t v);
    void TileBlock(const TileBlockTerrainLayerData& layer, int32_t v);
    void VaryingTerrain(const VaryingTileSizeTerrainLayerData& layer, int32_t v);
    void SplitFog(const SplitFogLayerData& layer, int32_t v);
    void GridModel(const GridModelLayerData& layer, int32_t v);
    void Models(const ModelLayerData& layer, int32_t v);
    void Borders(const CircleBorderLayerData& layer, int32_t v);
    void Shapes(const ShapeLayerData& layer, int32_t v);
    void Railway(const RailwayLayerData& layer, int32_t v);
    void LODLayer(const LODLayerData& layer, int32_t v);
    void Rivers(const RiverLayerData& layer, int32_t v);
    void ComplexGrid(const GridModelLayerData2& layer, int32_t v);
    void Territories(const CityTerritoryLayerData& layer, int32_t v);
    void Regions(const RuntimeRegionLayerData& layer, int32_t v);
    void RegionColors(const RuntimeRegionColorLayerData& layer, int32_t v);
    void PluginList();
    void Obstacles();
    void CameraColliderSection();
    void GridRegions();

    // Both references must outlive the writer. MapDataWriter::Write keeps to this by using a
    // temporary that ends with the call.
    const MapDataWriter::Options& mOptions;
    const TerramoldData& mData;
    ByteWriter w;
    // One entry per slot of the table, with -1 for a section that has not begun. Write sizes it
    // before the first section, which is what makes the unchecked indexing in Begin valid.
    std::vector<int64_t> mStarts;
};

// Works in two passes over the table: it reserves the slots, writes all sections, and then returns
// to fill in the offsets, which are unknown until the sections are in place.
base::Bytes FileWriter::Write()
{
    String("comp");
    // A major version of 0 is written as 2; any other goes out unchanged.
    Int(mData.version.major == 0 ? 2 : mData.version.major);
    Int(mData.version.minor);
    Int(mOptions.tableSize);
    // Position of the first slot. It must be taken after the whole header, as the patching below
    // counts from it.
    const size_t table = w.Data().size();
    // A negative table size gives no slots at all instead of a huge number after the cast.
    mStarts.assign(static_cast<size_t>(std::max(mOptions.tableSize, 0)), -1);
    // These placeholders take up the room of the table. They must be as many and as wide as the
    // values patched in later, or the patching would run into the first section.
    for (size_t i = 0; i < mStarts.size(); ++i) {
        w.WriteInt64(-1);
    }
    Setting();
    ModelTemplatesSection();
    TerrainPrefabs();
    VaryingTerrainPrefabs();
    CameraSection();
    // Carried from layer to layer so that a second layer of the complex grid kind can be told from
    // the first.
    bool decorationGridWritten = false;
    for (const Ptr<MapLayerData>& layer : mData.map->mapLayers) {
        Layer(layer, decorationGridWritten);
    }
    PluginList();
    Obstacles();
    CameraColliderSection();
    GridRegions();
    // Each slot is eight bytes wide, so slot 3 lies 24 bytes behind the start of the table. Slots
    // of sections that never began receive -1 once more.
    for (size_t i = 0; i < mStarts.size(); ++i) {
        w.WriteAt(table + i * 8, mStarts[i]);
    }
    return w.Data();
}

// The type goes before the name here, while PropertyTable puts name and hash first. In both the
// type precedes the value, as a reader needs it to know the value's form.
void FileWriter::PropertyList(const Ptr<PropertyDatas>& properties)
{
    const std::vector<Ptr<PropertyBase>> none;
    const std::vector<Ptr<PropertyBase>>& all = properties ? properties->mProperties : none;
    Count(all.size());
    for (const Ptr<PropertyBase>& prop : all) {
        Int(static_cast<int32_t>(prop->type()));
        String(prop->mName);
        PropertyValue(*prop, ColourBytes::No);
    }
}

void FileWriter::PropertyTable(const Ptr<RuntimePropertyManager>& properties)
{
    const std::vector<Ptr<PropertyBase>> none;
    const std::vector<Ptr<PropertyBase>>& all = properties ? properties->mProperties : none;
    Count(all.size());
    // The collision flag sits between the count and the entries and is written even without a
    // manager, as false.
    Bool(properties && properties->mHasHashCollision);
    for (const Ptr<PropertyBase>& prop : all) {
        String(prop->mName);
        Int(prop->mNameHash);
        Int(static_cast<int32_t>(prop->type()));
        // The table keeps colours in bytes.
        PropertyValue(*prop, ColourBytes::Yes);
    }
}

// Writes only the value; type and name are the caller's part. The static casts rely on type()
// matching the real class of the property. There is no default case, so a new property type needs
// its own case here, or its type would go out with no value behind it.
void FileWriter::PropertyValue(const PropertyBase& prop, ColourBytes colour)
{
    switch (prop.type()) {
    case PropertyType::Float:
        Float(static_cast<const PropertyData<float>&>(prop).value());
        break;
    case PropertyType::Int:
        Int(static_cast<const PropertyData<int32_t>&>(prop).value());
        break;
    case PropertyType::Bool:
        Bool(static_cast<const PropertyData<bool>&>(prop).value());
        break;
    case PropertyType::String:
        String(static_cast<const PropertyData<std::string>&>(prop).value());
        break;
    case PropertyType::Vector2:
        Vec2(static_cast<const PropertyData<Vector2>&>(prop).value());
        break;
    case PropertyType::Vector3:
        Vec3(static_cast<const PropertyData<Vector3>&>(prop).value());
        break;
    case PropertyType::Vector4:
        Vec4(static_cast<const PropertyData<Vector4>&>(prop).value());
        break;
    case PropertyType::Color: {
        const Color value = static_cast<const PropertyData<Color>&>(prop).value();
        colour == ColourBytes::Yes ? Col32(Color32(value)) : Col(value);
        break;
    }
    case PropertyType::IntArray:
        Ints(static_cast<const PropertyData<std::vector<int32_t>>&>(prop).value());
        break;
    }
}

void FileWriter::Setting()
{
    const std::optional<int32_t> version = Begin(Section::Setting);
    if (!version) {
        return;
    }
    // The map, its level-of-detail configuration and the setting are required and dereferenced
    // without a check, unlike the layers' configurations, which may be missing.
    const MapData& map = *mData.map;
    Vec2(mData.setting->cameraMoveRange);
    String(mData.setting->dataFolder);
    Float(map.width);
    Float(map.height);
    Float(map.borderHeight);
    Bool(map.isCircle);
    Count(map.lodConfig->lods.size());
    for (const MapLOD& lod : map.lodConfig->lods) {
        Float(lod.cameraHeight);
    }
    const int32_t v = *version;
    // The checks build on one another: version 7, say, writes everything from here through the
    // camera's move range and stops before the curve. New fields belong at the end, under a higher
    // number.
    if (v >= 2) {
        Float(map.fixedViewportExtendedSize);
    }
    if (v >= 3) {
        Float(map.farClipOffset);
    }
    if (v >= 4) {
        Bool(map.useTerrainHeight);
    }
    if (v >= 5) {
        Float(map.groundTileSize);
        Float(map.frontTileSize);
    }
    if (v >= 6) {
        Float(map.maxCameraColliderHeight);
    }
    if (v >= 7) {
        BoundsOf(map.cameraViewCenterMoveRange);
    }
    if (v >= 8) {
        CurveOf(map.viewportExtendedSizeCurve);
    }
    if (v >= 9) {
        Count(mData.bindings.size());
        for (const Ptr<MapDataBindingData>& binding : mData.bindings) {
            String(binding->name);
            Int(binding->id);
        }
    }
    if (v >= 10) {
        // A second pass over the bindings, without a count, because the one written for version 9
        // still holds. Putting the grid size into the loop above would change the bytes of version
        // 9.
        for (const Ptr<MapDataBindingData>& binding : mData.bindings) {
            Vec2(binding->dynamicObstacleManager->gridSize);
        }
    }
    if (v >= 11) {
        Bool(map.useCustomNavigation);
    }
}

void FileWriter::ModelTemplatesSection()
{
    const std::optional<int32_t> version = Begin(Section::ModelTemplate);
    if (!version) {
        return;
    }
    const ModelTemplates& templates = *mData.modelTemplates;
    Strings(templates.stringTables);
    Count(templates.modelTemplates.size());
    for (const Ptr<ModelTemplate>& t : templates.modelTemplates) {
        Int(t->id());
        BoundsOf(t->bounds);
        String(t->prefabPath);
        Bool(t->isTileModelTemplate);
        if (t->isTileModelTemplate) {
            Count(t->childrenPrefabs.size());
            for (const Ptr<ModelTemplateChildrenPrefabInfo>& group : t->childrenPrefabs) {
                // The number of positions governs the whole group. The parallel lists are read
                // with at(), so one that is shorter throws std::out_of_range before a damaged
                // record can be completed.
                Count(group->childrenPrefabPosition.size());
                for (size_t c = 0; c < group->childrenPrefabPosition.size(); ++c) {
                    Int(group->childrenPrefabPathIndices.at(c));
                    RectOf(group->childrenPrefabBounds.at(c));
                    Int(group->childrenPrefabTileObjectType.at(c));
                    Vec3(group->childrenPrefabPosition[c]);
                    // Every child gets a unit scale and an identity rotation at this place,
                    // whatever its own transform is. From version 2 the transforms follow
                    // separately, as indices into the shared table.
                    Vec3(Vector3::One);
                    Quat(Quaternion::Identity);
                }
            }
        }
        Ints(t->lodInfo.lodPrefabPathIndices);
        Ints(t->lodInfo.existedLODs);
        Bool(t->preload);
    }
    if (*version < 2) {
        return;
    }
    // A missing table is written as a default one, so that the version 2 part keeps its two lists
    // in either case.
    const TransformTable table = templates.transformTable.value_or(TransformTable());
    Array(table.scalings, &FileWriter::Vec3);
    Array(table.rotations, &FileWriter::Quat);
    // Two 16-bit indices per child, scaling before rotation. No counts are repeated, so the walk
    // must follow the same order of templates, groups and children as the loop above.
    for (const Ptr<ModelTemplate>& t : templates.modelTemplates) {
        for (const Ptr<ModelTemplateChildrenPrefabInfo>& group : t->childrenPrefabs) {
            for (size_t c = 0; c < group->childrenPrefabPosition.size(); ++c) {
                w.WriteInt16(group->childrenPrefabScalingIndex.at(c));
                w.WriteInt16(group->childrenPrefabRotationIndex.at(c));
            }
        }
    }
}

void FileWriter::TerrainPrefabs()
{
    const std::optional<int32_t> version = Begin(Section::TerrainPrefabManager);
    if (!version) {
        return;
    }
    const std::vector<Ptr<PrefabGroup>>& groups = mData.terrainPrefabManager->groups;
    Count(groups.size());
    for (const Ptr<PrefabGroup>& group : groups) {
        Count(group->prefabPaths.size());
        for (const Ptr<PrefabSubGroup>& sub : group->prefabPaths) {
            String(sub->prefabPath);
        }
    }
    if (*version >= 2) {
        // The first pass gives each group's main paths, this one the lists of paths below them.
        // The count of the groups is not repeated, but the count inside each group is.
        for (const Ptr<PrefabGroup>& group : groups) {
            Count(group->prefabPaths.size());
            for (const Ptr<PrefabSubGroup>& sub : group->prefabPaths) {
                Strings(sub->subGroupPrefabPaths);
            }
        }
    }
    if (*version >= 3) {
        for (const Ptr<PrefabGroup>& group : groups) {
            Int(group->id);
        }
    }
}

void FileWriter::VaryingTerrainPrefabs()
{
    const std::vector<Ptr<PrefabGroup>>& groups = mData.varyingTileSizeTerrainPrefabManager->groups;
    // The test for groups has to come before Begin, which already writes a version and notes a
    // start. With no groups the slot stays at -1, whereas TerrainPrefabs still writes a section
    // with a count of 0.
    if (groups.empty() || !Begin(Section::VaryingTileSizeTerrainPrefabManager)) {
        return;
    }
    Count(groups.size());
    for (const Ptr<PrefabGroup>& group : groups) {
        Int(group->id);
        Count(group->prefabPaths.size());
        for (const Ptr<PrefabSubGroup>& sub : group->prefabPaths) {
            String(sub->prefabPath);
            Vec2I(sub->size);
        }
    }
}

void FileWriter::CameraSection()
{
    // The version is written by Begin but not consulted, as the fields are the same for all
    // versions.
    if (!Begin(Section::Camera)) {
        return;
    }
    const Camera& camera = *mData.map->camera;
    Vec3(camera.position);
    Quat(camera.rotation);
    Bool(camera.orthographic);
    Float(camera.orthongonalSize);
    Float(camera.verticalFov);
}

// Picks section and body method by the layer's runtime kind. The first match wins, so a kind that
// could also pass as another has to be tested before it.
void FileWriter::Layer(const Ptr<MapLayerData>& layer, bool& decorationGridWritten)
{
    if (const auto blend = layer.As<BlendTerrainLayerData>()) {
        LayerSection(Section::BlendTerrainLayer, *blend, &FileWriter::BlendTerrain);
    } else if (const auto simple = layer.As<SimpleBlendTerrainLayerData>()) {
        LayerSection(Section::SimpleBlendTerrainLayer, *simple, &FileWriter::SimpleBlend);
    } else if (const auto tileBlock = layer.As<TileBlockTerrainLayerData>()) {
        LayerSection(Section::TileBlockTerrainLayer, *tileBlock, &FileWriter::TileBlock);
    } else if (const auto varying = layer.As<VaryingTileSizeTerrainLayerData>()) {
        LayerSection(Section::VaryingTileSizeTerrainLayer, *varying, &FileWriter::VaryingTerrain);
    } else if (const auto fog = layer.As<SplitFogLayerData>()) {
        LayerSection(Section::SplitFogLayer, *fog, &FileWriter::SplitFog);
    } else if (const auto grid = layer.As<GridModelLayerData>()) {
        LayerSection(Section::GridModelLayer, *grid, &FileWriter::GridModel);
    } else if (const auto border = layer.As<CircleBorderLayerData>()) {
        LayerSection(Section::CircleBorderLayer, *border, &FileWriter::Borders);
    } else if (const auto models = layer.As<ModelLayerData>()) {
        LayerSection(Section::ModelLayer, *models, &FileWriter::Models);
    } else if (const auto shapes = layer.As<ShapeLayerData>()) {
        LayerSection(Section::ShapeLayer, *shapes, &FileWriter::Shapes);
    } else if (const auto railway = layer.As<RailwayLayerData>()) {
        LayerSection(Section::RailwayLayer, *railway, &FileWriter::Railway);
    } else if (const auto lod = layer.As<LODLayerData>()) {
        LayerSection(Section::LODLayer, *lod, &FileWriter::LODLayer);
    } else if (const auto rivers = layer.As<RiverLayerData>()) {
        LayerSection(Section::PolygonRiverLayer, *rivers, &FileWriter::Rivers);
    } else if (const auto decoration = layer.As<GridModelLayerData2>()) {
        // The first layer of this kind takes the GridModelLayer2 section and each later one
        // DecorationBorderLayer, with the same body. The flag is set even if the first was left
        // out of the file, so the second does not move up into its place.
        LayerSection(decorationGridWritten ? Section::DecorationBorderLayer : Section::GridModelLayer2, *decoration,
                     &FileWriter::ComplexGrid);
        decorationGridWritten = true;
    } else if (const auto territories = layer.As<CityTerritoryLayerData>()) {
        // Territories reads the same option to choose its fields, so the section and the form of
        // its content always agree.
        LayerSection(mOptions.firstFormTerritories ? Section::NewCityTerritoryLayer : Section::NewCityTerritoryLayerV2,
                     *territories, &FileWriter::Territories);
    } else if (const auto regions = layer.As<RuntimeRegionLayerData>()) {
        LayerSection(Section::RegionLayer, *regions, &FileWriter::Regions);
    } else if (const auto colors = layer.As<RuntimeRegionColorLayerData>()) {
        LayerSection(Section::RegionColorLayer, *colors, &FileWriter::RegionColors);
    } else {
        // The exception leaves Write before anything is returned, so a map with an unsupported
        // layer yields no file contents, not a file with the layer dropped.
        throw std::invalid_argument("a layer record of a kind that map data files do not hold");
    }
}

void FileWriter::BlendTerrain(const BlendTerrainLayerData& layer, int32_t v)
{
    TileGrid(layer.rows, layer.cols, layer.tileWidth, layer.tileHeight);
    // The tiles have no count. A reader takes it from the rows and columns just written, so
    // `tiles` must hold one entry per cell, null where the cell is empty.
    for (const Ptr<BlendTerrainTileData>& tile : layer.tiles) {
        TerrainTile(tile);
    }
    LODConfigWithRenderTextures(layer.config, v);
    if (v >= 3) {
        Bool(layer.useGeneratedLOD);
    }
    if (v >= 4) {
        for (const Ptr<BlendTerrainTileData>& tile : layer.tiles) {
            // Unlike the first pass, this one has no presence flag: an empty cell gives 0, which
            // keeps the values lined up with the grid.
            Int(tile ? tile->subTypeIndex : 0);
        }
    }
    if (v >= 5) {
        // The flags and, from version 8, the tile counts of the levels come as separate passes
        // because the item layout used above has neither.
        FlagPass(layer.config);
    }
    if (v >= 6) {
        for (const Ptr<BlendTerrainTileData>& tile : layer.tiles) {
            TileHeights(tile);
        }
    }
    if (v >= 7) {
        // This field is always false and only holds its place between the heights and the tile
        // counts.
        Bool(false);
    }
    if (v >= 8) {
        TileCountPass(layer.config);
    }
    if (v >= 9) {
        Bool(layer.useTileHeight);
        Strings(layer.usedTilePrefabPaths.value_or(std::vector<std::string>()));
    }
    if (v >= 10) {
        Bool(layer.getGroundHeightInGame);
    }
    if (v >= 11) {
        Vec3(layer.layerPosition);
    }
}

void FileWriter::SimpleBlend(const SimpleBlendTerrainLayerData& layer, int32_t v)
{
    Bool(layer.useGeneratedLOD);
    TileGrid(layer.rows, layer.cols, layer.tileWidth, layer.tileHeight);
    UInt16s(layer.tiles);
    Strings(layer.tilePrefabPaths);
    // The flag is part of each item from the first version here, so only the tile count needs a
    // later pass. Moving it into the item by choosing LODItems::TileBlock would break version 1.
    LODConfig(layer.config, LODItems::Flagged);
    if (v >= 2) {
        TileCountPass(layer.config);
    }
    if (v >= 3) {
        Vec3(layer.layerPosition);
    }
}

void FileWriter::TileBlock(const TileBlockTerrainLayerData& layer, int32_t /*v*/)
{
    Bool(layer.useGeneratedLOD);
    TileGrid(layer.rows, layer.cols, layer.tileWidth, layer.tileHeight);
    Count(layer.tileBlocks.size());
    // Five 16-bit values per block: corner, size and the type.
    for (const TileBlockTerrainLayerData::TileBlock& block : layer.tileBlocks) {
        w.WriteUInt16(block.minX);
        w.WriteUInt16(block.minY);
        w.WriteUInt16(block.width);
        w.WriteUInt16(block.height);
        w.WriteUInt16(block.singleTileType);
    }
    Count(layer.singleTileTypeAtlasUVMappings.size());
    // The mappings go out as a count of entries, then key and value for each. Every key here
    // brings a list of its own, with a second count.
    for (const auto& [type, uvs] : layer.singleTileTypeAtlasUVMappings) {
        Int(type);
        Array(uvs, &FileWriter::Vec2);
    }
    Count(layer.singleTileTypeAtlasMaterialMappings.size());
    for (const auto& [type, material] : layer.singleTileTypeAtlasMaterialMappings) {
        Int(type);
        String(material);
    }
    // Again without a count, so this list must match rows × columns, while the paths after it
    // carry their own count.
    UInt16s(layer.tiles);
    Strings(layer.tilePrefabPaths);
    LODConfig(layer.config, LODItems::TileBlock);
}

void FileWriter::VaryingTerrain(const VaryingTileSizeTerrainLayerData& layer, int32_t v)
{
    TileGrid(layer.rows, layer.cols, layer.tileWidth, layer.tileHeight);
    Bool(layer.useGeneratedLOD);
    Vec3(layer.layerPosition);
    Count(layer.bigTiles.size());
    for (const VaryingTileSizeTerrainLayerBigTileData& big : layer.bigTiles) {
        Int(big.x);
        Int(big.y);
        Int(big.width);
        Int(big.height);
    }
    for (const Ptr<VaryingTileSizeTerrainTileData>& tile : layer.tiles) {
        if (TerrainTile(tile)) {
            // Only a cell with a tile has this index. An empty cell ends after its false flag, and
            // a reader has to skip the index in the same way.
            Int(tile->bigTileIndex);
        }
    }
    LODConfig(layer.config, LODItems::VaryingTile);
    if (v >= 2) {
        Float(layer.yRotation);
    }
    if (v >= 3) {
        Bool(layer.heightSetting.getGroundHeightInGame);
        // Two independent answers per cell: whether the tile is marked as having height data, and
        // whether heights are stored with it. A marked tile without stored heights gives true,
        // then false.
        for (const Ptr<VaryingTileSizeTerrainTileData>& tile : layer.tiles) {
            Bool(tile && tile->hasHeightData);
            TileHeights(tile);
        }
        Bool(layer.heightSetting.useTileHeight);
        Strings(layer.heightSetting.usedTilePrefabPaths.value_or(std::vector<std::string>()));
    }
    if (v >= 4) {
        for (const Ptr<VaryingTileSizeTerrainTileData>& tile : layer.tiles) {
            Bool(tile && tile->clipped);
        }
    }
}

void FileWriter::SplitFog(const SplitFogLayerData& layer, int32_t /*v*/)
{
    TileGrid(layer.rows, layer.cols, layer.tileWidth, layer.tileHeight);
    Float(layer.fogHeight);
    // This grid does carry a count, in contrast to the terrain layers, where the rows and columns
    // alone give the size.
    Ints(layer.tiles);
    LODConfig(layer.config, LODItems::Flagged);
    String(layer.fogLOD1PrefabPath);
    String(layer.selectionMaterialPath);
    String(layer.fogMaskTexPropertyName);
    Strings(layer.fogTilePrefabPaths);
}

void FileWriter::GridModel(const GridModelLayerData& layer, int32_t v)
{
    // Rows are the tiles along z and columns those along x, so z goes first.
    TileGrid(layer.zTileCount, layer.xTileCount, layer.tileWidth, layer.tileHeight);
    Int(static_cast<int32_t>(layer.gridType));
    for (const Ptr<GridMapObjectData>& object : layer.objects) {
        // An object that is not a GridModelData is written as an empty cell, so the sequence still
        // has one entry per cell.
        const auto model = object.As<GridModelData>();
        Bool(bool(model));
        if (model) {
            Placement(*model);
            Bool(model->isDefaultPosition);
            Int(model->modelTemplateID);
        }
    }
    LODConfigWithRenderTextures(layer.config, v);
    if (v >= 3) {
        Float(layer.yRotation);
    }
    if (v >= 4) {
        Bool(layer.enableFrustumCullMeshInstance);
    }
}

void FileWriter::Models(const ModelLayerData& layer, int32_t v)
{
    Objects<ModelData>(layer, [this](const ModelData& model) {
        Placement(model);
        Int(model.modelTemplateID);
    });
    LODConfigWithRenderTextures(layer.config, v);
}

void FileWriter::Borders(const CircleBorderLayerData& layer, int32_t v)
{
    Objects<CircleBorderData>(layer, [this](const CircleBorderData& border) {
        Placement(border);
        Int(border.modelTemplateID);
        Bool(border.isAlwaysVisibleAtHigherLODs);
    });
    // The render-texture switches cannot be written together with the levels here, because the
    // combine level already lies between them in version 1. The helper that joins the two would
    // put them in the wrong place.
    LODConfig(layer.config, LODItems::Basic);
    Int(layer.combineBorderLOD);
    if (v >= 2) {
        RenderTexturePass(layer.config);
    }
}

void FileWriter::Shapes(const ShapeLayerData& layer, int32_t v)
{
    Objects<ShapeData>(layer, [this](const ShapeData& shape) {
        // Shapes do not use Placement: the id comes first, the position only after the geometry,
        // and rotation and scale are not stored at all.
        Int(shape.id());
        if (const auto* circle = dynamic_cast<const CircleShapeData*>(&shape)) {
            // The number tells a reader which geometry follows: 0 for a circle with its radius, 1
            // for a rectangle with its size, 2 for a polygon with a counted list of vertices.
            Int(0);
            Float(circle->radius);
        } else if (const auto* rectangle = dynamic_cast<const RectangleShapeData*>(&shape)) {
            Int(1);
            Vec3(rectangle->size);
        } else {
            Int(2);
            // The cast is to a reference, so a shape that is none of the three kinds throws
            // std::bad_cast here.
            Array(dynamic_cast<const PolygonShapeData&>(shape).vertices, &FileWriter::Vec3);
        }
        Vec3(shape.position);
        String(shape.name);
        Int(shape.customID);
        PropertyList(shape.properties);
    });
    if (v >= 2) {
        // Lists missing from the combined mesh are written as empty ones. The UVs have three
        // components each, like the vertices, so both use the same encoding.
        const CombinedShapeMeshInfo& mesh = layer.combinedShapeMeshInfo;
        Array(mesh.combinedVertices.value_or(std::vector<Vector3>()), &FileWriter::Vec3);
        Array(mesh.combinedUVs.value_or(std::vector<Vector3>()), &FileWriter::Vec3);
        Ints(mesh.combinedIndices.value_or(std::vector<int32_t>()));
        Count(mesh.customIDToShapeMeshIndex.size());
        for (const auto& [customID, index] : mesh.customIDToShapeMeshIndex) {
            Int(customID);
            Int(index);
        }
    }
}

void FileWriter::Railway(const RailwayLayerData& layer, int32_t v)
{
    Objects<RailObjectData>(layer, [this](const RailObjectData& rail) {
        Placement(rail);
        Int(rail.modelTemplateID);
        Int(static_cast<int32_t>(rail.type));
        Bool(rail.isGroupLeader);
        Int(rail.groupID);
        Int(rail.railIndex);
        Int(rail.segmentIndex);
    });
    LODConfig(layer.config, LODItems::Basic);
    const std::vector<Ptr<ModelLODGroup>> none;
    // A layer without a group manager is written with a count of 0 groups.
    const std::vector<Ptr<ModelLODGroup>>& groups = layer.lodGroupManager ? layer.lodGroupManager->groups : none;
    Count(groups.size());
    for (const Ptr<ModelLODGroup>& group : groups) {
        Int(group->id());
        Bool(group->combineModels);
        Int(group->leaderObjectID);
        Int(group->lod);
    }
    Int(layer.count);
    Float(layer.railWidth);
    Float(layer.railTotalLength);
    Vec3(layer.center);
    Float(layer.railPrefabLength);
    // As with the borders, the switches come last because the version 1 fields already follow the
    // levels.
    if (v >= 2) {
        RenderTexturePass(layer.config);
    }
}

void FileWriter::LODLayer(const LODLayerData& layer, int32_t v)
{
    Float(layer.mapWidth);
    Float(layer.mapHeight);
    LODConfigWithRenderTextures(layer.config, v);
}

void FileWriter::Rivers(const RiverLayerData& layer, int32_t v)
{
    Objects<RiverData>(layer, [this](const RiverData& river) {
        // A river stores only id and position from its placement, with no flags for rotation or
        // scale.
        Int(river.id());
        Vec3(river.position);
        Int(river.modelTemplateID);
        Int(river.hideLOD);
    });
    LODConfigWithRenderTextures(layer.config, v);
}

void FileWriter::ComplexGrid(const GridModelLayerData2& layer, int32_t v)
{
    TileGrid(layer.zTileCount, layer.xTileCount, layer.tileWidth, layer.tileHeight);
    // This addition is not at the end: from version 2 the bounds stand between the grid's size and
    // its cells. A reader must therefore know the version before it reaches the first cell.
    if (v >= 2) {
        RectOf(layer.realLayerBounds);
    }
    // One value per cell and no count, so the list has to have as many entries as the grid has
    // cells.
    for (const bool notEmpty : layer.tileIsNotEmpty) {
        Bool(notEmpty);
    }
    LODConfig(layer.config, LODItems::ComplexGrid);
    if (v >= 3) {
        Bool(layer.enableObjectMaterialChange);
    }
    if (v >= 4) {
        Float(layer.yRotation);
    }
    if (v >= 5) {
        const std::vector<DecorationObjectModifierOption> options =
            layer.modifierOptions.value_or(std::vector<DecorationObjectModifierOption>());
        Count(options.size());
        for (const DecorationObjectModifierOption& option : options) {
            String(option.name);
            Bool(option.exported);
        }
    }
    if (v >= 6) {
        Bool(layer.enableFrustumCullMeshInstance);
    }
}

void FileWriter::Territories(const CityTerritoryLayerData& layer, int32_t v)
{
    const bool second = !mOptions.firstFormTerritories;
    Count(layer.subLayers.size());
    for (const Ptr<CityTerritorySubLayerData>& sub : layer.subLayers) {
        TileGrid(sub->zTileCount, sub->xTileCount, sub->tileWidth, sub->tileHeight);
        // The count is separated from the territories themselves, since the mask and its blocks
        // lie between them.
        Count(sub->territories.size());
        const bool hasMask = sub->maskTextureData.has_value();
        Bool(hasMask);
        if (hasMask) {
            Int(sub->maskTextureWidth);
            Int(sub->maskTextureHeight);
            Array(*sub->maskTextureData, &FileWriter::Col32);
            Count(sub->blocks.size());
            for (const CityTerritoryDataBlock& block : sub->blocks) {
                String(block.prefabPath);
                RectOf(block.bounds);
            }
        }
        for (const Ptr<CityTerritoryData>& territory : sub->territories) {
            Int(territory->territoryID);
            // A constant count, matched by the single building position after it. The two must
            // change together.
            Count(1);
            Vec3(territory->buildingPosition);
            String(territory->assetPath);
            Vec3(territory->position);
            RectOf(territory->worldBounds);
            Col(territory->color);
            String(territory->materialPath);
            Int(territory->blockIndex);
            // Only the second form has the property table and the coordinate range, and they sit
            // inside each territory's record. The choice depends on the form, not on the section's
            // version.
            if (second) {
                PropertyTable(territory->properties);
                Int(territory->coordMinX);
                Int(territory->coordMinY);
                Int(territory->coordMaxX);
                Int(territory->coordMaxY);
            }
        }
        Count(sub->edgesInfo.size());
        for (const Ptr<CityTerritorySubLayerEdgeInfo>& edge : sub->edgesInfo) {
            Vec3(edge->position);
            RectOf(edge->worldBounds);
            Int(edge->leftRegionID);
            Int(edge->rightRegionID);
            String(edge->prefabPath);
            String(edge->materialPath);
            Int(edge->blockIndex);
        }
        const std::vector<uint16_t> shortGrids = sub->shortGrids.value_or(std::vector<uint16_t>());
        // The first form stores the bare 16-bit values, without size or kind, and goes on to the
        // next sub-layer. Byte grids are never written in this form.
        if (!second) {
            UInt16s(shortGrids);
            continue;
        }
        // A grid larger than the sub-layer's cells keeps all its values as one row.
        const size_t values = sub->byteGrids ? sub->byteGrids->size() : shortGrids.size();
        // The size is kept only when the values fill the cells exactly. With 10 × 8 cells, 80
        // values are written as 10 and 8, but 100 values as 100 and 1. In both cases the product
        // gives a reader the true number of values.
        const bool exact = values == static_cast<size_t>(sub->xTileCount) * static_cast<size_t>(sub->zTileCount);
        Int(exact ? sub->xTileCount : static_cast<int32_t>(values));
        Int(exact ? sub->zTileCount : 1);
        // Tells a reader the width of the values that follow: true for one byte each, false for
        // two. Byte grids take precedence when both are there.
        Bool(sub->byteGrids.has_value());
        if (sub->byteGrids) {
            ByteValues(*sub->byteGrids);
        } else {
            UInt16s(shortGrids);
        }
    }
    LODConfig(layer.config, LODItems::Territory);
    // The second form has these paths from its first version, the first form only from version 2.
    // The switch after them needs both the second form and version 2.
    if (second || v >= 2) {
        Strings(layer.preloadPrefabPaths);
    }
    if (second && v >= 2) {
        Bool(layer.generateEngineAssets);
    }
}

void FileWriter::Regions(const RuntimeRegionLayerData& layer, int32_t /*v*/)
{
    Float(layer.layerWidth);
    Float(layer.layerHeight);
    Count(layer.regions.size());
    for (const Ptr<RuntimeRegionData>& region : layer.regions) {
        String(region->assetPath);
        RectOf(region->worldBounds);
        Int(region->number);
        OptionalPath(region->borderLinePrefabPath);
    }
    OptionalPath(layer.borderPrefabPath);
}

void FileWriter::RegionColors(const RuntimeRegionColorLayerData& layer, int32_t v)
{
    // The switch goes ahead of the count, so in version 2 the whole content moves back by one
    // field compared with version 1.
    if (v >= 2) {
        Bool(layer.showRegionInGame);
    }
    Count(layer.layers.size());
    for (const Ptr<RuntimeRegionColorSubLayerData>& sub : layer.layers) {
        String(sub->name);
        Int(sub->horizontalTileCount);
        Int(sub->verticalTileCount);
        Float(sub->tileWidth);
        Float(sub->tileHeight);
        Count(sub->regionIDs.size());
        for (const int16_t id : sub->regionIDs) {
            // The grid keeps its region ids in 16 bits, while the region list below writes its ids
            // in 32.
            w.WriteInt16(id);
        }
        Count(sub->regions.size());
        for (const RuntimeRegionColorData& region : sub->regions) {
            Col32(Color32(region.color));
            Int(region.id);
        }
    }
}

void FileWriter::PluginList()
{
    if (!Begin(Section::PluginLayerList)) {
        return;
    }
    Strings(mData.pluginList->pluginLayerNames);
}

void FileWriter::Obstacles()
{
    // The local obstacles are always an empty section with a fixed shape: two zero floats, two
    // counts of 0 and an empty string. It is still begun, so it gets its version and its slot.
    if (Begin(Section::LocalObstacles)) {
        Float(0);
        Float(0);
        Count(0);
        Count(0);
        String("");
    }
    const std::optional<int32_t> version = Begin(Section::GlobalObstacles);
    if (!version) {
        return;
    }
    const int32_t v = *version;
    // A file whose bindings are empty is damaged on purpose; its obstacles are still written.
    const MapGlobalObstacleManager noObstacles;
    const MapGlobalObstacleManager& obstacles =
        mData.bindings.empty() ? noObstacles : *mData.bindings[0]->globalObstacleManager;
    String(obstacles.obstacleMaterialPath);
    // From version 3 the meshes follow as a list, and the single mesh of the first version stays empty.
    const Ptr<MeshData> first = v < 3 && !obstacles.meshes.empty() ? obstacles.meshes[0] : nullptr;
    const std::vector<Vector2> noVertices;
    const std::vector<Vector2>& vertices = first ? first->obstacleVertices : noVertices;
    Count(vertices.size());
    for (const Vector2 vertex : vertices) {
        // The vertices are flat, and the second coordinate becomes z: (3, 7) is written as (3, 0,
        // 7). The list of meshes from version 3 keeps them as two values each.
        Vec3({vertex.x, 0, vertex.y});
    }
    Ints(first ? first->GetValidIntIndices().value_or(std::vector<int32_t>()) : std::vector<int32_t>());
    // From here on each version continues where the one before stops, so the method returns early
    // instead of testing every field. The order of these blocks is the order of the versions.
    if (v < 2) {
        return;
    }
    if (obstacles.gridObstacles) {
        Count(obstacles.gridObstacles->size());
        ByteValues(*obstacles.gridObstacles);
    } else {
        // A missing grid still needs its count, as the grid size follows either way.
        Count(0);
    }
    Float(obstacles.gridSize);
    if (v < 3) {
        return;
    }
    // Four zeros with a fixed place in version 3, ahead of the UV switch.
    for (int i = 0; i < 4; ++i) {
        Float(0);
    }
    Bool(obstacles.createObstacleMeshUV);
    Count(obstacles.meshes.size());
    for (const Ptr<MeshData>& mesh : obstacles.meshes) {
        Array(mesh->obstacleVertices, &FileWriter::Vec2);
        const std::vector<int32_t> indices = mesh->GetValidIntIndices().value_or(std::vector<int32_t>());
        Count(indices.size());
        for (const int32_t index : indices) {
            // Indices take 16 bits here but 32 in the single mesh of the older versions. Each mesh
            // in the list must therefore keep its indices within 0 to 65535.
            w.WriteUInt16(static_cast<uint16_t>(index));
        }
    }
    if (v < 4) {
        return;
    }
    String(obstacles.prefabPath);
    if (v < 5) {
        return;
    }
    Float(obstacles.yOffset);
    if (v < 6) {
        return;
    }
    // Edges and vertices are two counted lists, each written as empty when it is missing.
    Array(obstacles.outlineEdges.edges.value_or(std::vector<Vector2Int>()), &FileWriter::Vec2I);
    Array(obstacles.outlineEdges.edgeVertices.value_or(std::vector<Vector2>()), &FileWriter::Vec2);
}

void FileWriter::CameraColliderSection()
{
    const CameraCollider& collider = *mData.cameraCollider;
    // The vertices are tested first so that a map without a collider begins no section and its
    // slot stays at -1.
    if (collider.vertices.empty() || !Begin(Section::CameraCollider)) {
        return;
    }
    Bool(true);
    Array(collider.vertices, &FileWriter::Vec3);
    Ints(collider.indices);
}

void FileWriter::GridRegions()
{
    if (!Begin(Section::GridRegionSetting)) {
        return;
    }
    const Ptr<GridRegionSetting>& setting = mData.gridRegionSetting;
    // Unlike the camera collider, a missing setting still gives a section, made up of its version
    // and a false flag.
    Bool(bool(setting));
    if (!setting) {
        return;
    }
    Float(setting->gridWidth);
    Float(setting->gridHeight);
    Int(setting->horizontalGridCount);
    Int(setting->verticalGridCount);
    // The count is in cells of two bytes, not in bytes. Seven bytes give a count of 3, and the
    // loop below writes the pairs at 0, 2 and 4; its condition leaves out the odd last byte, so
    // count and content agree.
    Count(setting->gridData.size() / 2);
    for (size_t i = 0; i + 1 < setting->gridData.size(); i += 2) {
        w.WriteByte(setting->gridData[i]);
        w.WriteByte(setting->gridData[i + 1]);
    }
    Count(setting->templates.size());
    for (const GridRegionTemplate& regionTemplate : setting->templates) {
        Col32(regionTemplate.color);
        w.WriteByte(regionTemplate.type);
    }
}

} // namespace

int32_t MapDataWriter::NewestVersion(MapDataSectionType section)
{
    return QEL::Map::config::NewestSectionVersion(section);
}

base::Bytes MapDataWriter::Write(const TerramoldData& data) const
{
    // Each call gets a fresh FileWriter, so no bytes or offsets carry over and one MapDataWriter
    // can write several maps with the same options.
    return FileWriter(mOptions, data).Write();
}

} // namespace mapgen
