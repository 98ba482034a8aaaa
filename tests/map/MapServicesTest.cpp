/*
 * Checks how the map finds its assets, reads its JSON configuration and sets up its module. Tests
 * register assets in Resources under a path and then load them through a MapResourceMgrImpl, which
 * may look under a different folder name than the one asked for. The configuration tests build a
 * JSON text from the required keys plus a few extra ones and read it back through the same
 * service. The last test hands such a configuration to the module, whose static functions then use
 * that service, so it has to clear the static state when it is done.
 */
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/scene/Node.h"
#include "map/config/JsonHelper.h"
#include "map/config/MapConfig.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

// Wraps a string in the asset type that the service's text loaders read. The content is taken by
// value and moved, so a caller's temporary is not copied again.
Ptr<TextAsset> Text(std::string content)
{
    const Ptr<TextAsset> asset = New<TextAsset>();
    asset->Text = std::move(content);
    return asset;
}

// GoogleTest builds a new fixture object for each test, so no test sees the Service of another.
class MapServicesTest : public test::CoreTest
{
public:
    std::shared_ptr<MapResourceMgrImpl> Service = std::make_shared<MapResourceMgrImpl>();

    // Copies the bytes out while the stream is still held, so the result does not depend on its
    // lifetime. A null stream becomes nullopt.
    std::optional<std::string> StreamText(const std::string& path)
    {
        const TextStream stream = Service->LoadTextStream(path);
        return stream ? std::optional(std::string(AsText(*stream))) : std::nullopt;
    }
};

TEST_F(MapServicesTest, AResourcesFolderIsReadAsResWhereTheGameHasIt)
{
    Resources->Add("Map/Res/a.bytes", Text("res"));
    Resources->Add("Map/Resources/a.bytes", Text("resources"));
    Resources->Add("Map/Resources/b.bytes", Text("only resources"));
    Resources->Add("x/Res/y.bytes", Text("y"));
    Resources->Add("empty.bytes", Text(""));

    // LoadTextBytes prefers the Res folder even when the path asked for exists as well. The next
    // line shows the fallback: b.bytes has no copy under Res, so the Resources one is used.
    EXPECT_EQ(AsText(Service->LoadTextBytes("Map/Resources/a.bytes", true).value()), "res");
    EXPECT_EQ(AsText(Service->LoadTextBytes("Map/Resources/b.bytes", true).value()), "only resources");
    // An empty asset gives empty bytes here but no stream at all below, so callers of the two
    // loaders see it differently.
    EXPECT_EQ(Service->LoadTextBytes("empty.bytes", true), Bytes());
    // A stream is looked up the other way round: the path as given comes first, and Res serves
    // when that is missing, as for y.bytes in the next line.
    EXPECT_EQ(StreamText("Map/Resources/a.bytes"), "resources");
    EXPECT_EQ(StreamText("x/Resources/y.bytes"), "y");
    EXPECT_EQ(StreamText("empty.bytes"), std::nullopt);
    // A doubled slash still finds the asset.
    EXPECT_TRUE(Service->Exists("Map//Res/a.bytes"));
    EXPECT_FALSE(Service->Exists("Map/Res/missing.bytes"));
}

TEST_F(MapServicesTest, AnAsynchronousStreamOfAMissingAssetCallsBackWithNone)
{
    Resources->Add("Map/Res/a.bytes", Text("res"));
    std::vector<std::optional<std::string>> delivered;
    // Holds the vector by reference, so the callbacks must run before the test ends.
    const auto note = [&](TextStream stream) {
        delivered.push_back(stream ? std::optional(std::string(AsText(*stream))) : std::nullopt);
    };
    Service->LoadTextStreamAsync("Map/Resources/a.bytes", note);
    Service->LoadTextStreamAsync("Map/Resources/missing.bytes", note);
    // Nothing waits between the calls and this check, so both callbacks are expected to have run
    // by now, in the order of the calls. The missing asset also calls back, with a null stream; a
    // caller that waits for its callback is not left hanging.
    EXPECT_THAT(delivered, testing::ElementsAre("res", std::nullopt));
}

TEST_F(MapServicesTest, APrefabIsOneSharedTemplateOutsideTheScene)
{
    const Ptr<Template> prefab = New<Template>();
    // The child lets the test see that the loaded node is the whole template and not a bare root.
    Node::Create("Part", prefab->Root());
    Resources->Add("Map/Res/tree.prefab", prefab);

    const Ref<Node> first = Service->LoadPrefab("Map/Resources/tree.prefab");
    const Ref<Node> second = Service->LoadPrefab("Map/Resources/tree.prefab");
    ASSERT_TRUE(first);
    // The loader hands out the template's own root and not a copy, so a change made through one
    // result shows in the other.
    EXPECT_EQ(first, prefab->Root());
    EXPECT_EQ(second, first);
    // Two loads take one reference on the asset, which is counted under the Res path where it was
    // found.
    EXPECT_EQ(Resources->References("Map/Res/tree.prefab"), 1);
    EXPECT_FALSE(first->GetScene());
    EXPECT_EQ(first->ChildCount(), 1);

    test::ExpectError("asset not exist");
    EXPECT_FALSE(Service->LoadPrefab("Map/Res/missing.prefab"));
}

// The members without the enclosing braces and without a trailing comma. Text added after them
// therefore has to start with a comma.
const std::string kRequired = R"("map_dir": "Assets/Q7/Res/Map/", "config_dir": "Config/", "intuitive_zoom_file": "z",
    "navigation_mode": "land", "global_obstacle_mode": "land", "ground_baking_shader": "s",
    "obstacle_material": "m", "brush_folder": "b")";

class MapConfigTest : public MapServicesTest
{
public:
    // Joins the required keys and the extra ones into one object. It uses the same asset path each
    // time, so a test that calls it repeatedly relies on Add replacing the earlier text.
    Ptr<MapConfig> Read(const std::string& extra)
    {
        Resources->Add("mapconfig.bytes", Text("{" + kRequired + extra + "}"));
        return MapConfig::CreateFromFile("mapconfig.bytes", Service, nullptr);
    }
};

TEST_F(MapConfigTest, TheRequiredKeysAloneGiveEveryDefault)
{
    const Ptr<MapConfig> config = Read("");
    EXPECT_EQ(config->runtimeMapResDirectory, "Assets/Q7/Res/Map/");
    EXPECT_TRUE(config->useOnly15Prefab);
    EXPECT_EQ(config->defaultFrontTileSize, 180);
    EXPECT_EQ(config->cameraBorderColliderRadius, 3670);
    EXPECT_EQ(config->frameActionMaxExecuteTime, 3);
    EXPECT_EQ(config->intuitiveConfigUnitName, "unit");
    EXPECT_EQ(config->defaultGroundBakingShaderTexturePropertyName, "_MainTex");
    EXPECT_EQ(config->defaultVaryingTileSizeTerrainLayerYPosition, -1000);
    EXPECT_EQ(config->forceCreateGlobalObstacleUV, ForceCreateGlobalObstacleMeshUV::UseMapEditorSetting);
    // An absent list is nullopt, which keeps it apart from a list that is present but empty.
    EXPECT_EQ(config->cameraSettingFilePaths, std::nullopt);
    EXPECT_FALSE(config->mapGlobalSetting);
    EXPECT_FALSE(config->useDefaultGroundHeight);
    EXPECT_TRUE(config->callUnloadUnusedAssets);
}

TEST_F(MapConfigTest, ValuesAreReadAsTheFileGivesThem)
{
    // navigation_mode and global_obstacle_mode already stand in the required keys, so they occur
    // twice in this text and the later value has to win.
    const Ptr<MapConfig> config = Read(R"(, "navigation_mode": "gate", "global_obstacle_mode": "island",
        "default_ground_height": 0, "camera_settings": ["a", "b"], "plugin_list": 5, "intuitive_zoom_unit_name": 1,
        "frame_action_max_execute_time": 2.5, "ground_tile_size": 2e2, "2d_game": "TRUE", "show_horde": 3,
        "force_create_global_obstacle_mesh_uv": "never_create")");
    EXPECT_EQ(config->defaultNavmeshCreationMode, NavigationCreateMode::CreateClosedAreaAndGateNavMesh);
    // "island" gives land obstacles here, while the same word as navigation_mode gives an island
    // mesh below.
    EXPECT_EQ(config->defaultGlobalObstacleCreationMode, NavigationCreateMode::CreateLandObstacles);
    // The key's presence sets this flag, not its value: the file gives a height of 0.
    EXPECT_TRUE(config->useDefaultGroundHeight);
    EXPECT_EQ(config->cameraSettingFilePaths, (std::vector<std::string>{"a", "b"}));
    // A number where text is expected reads as an empty string. The unit name below shows that it
    // does not fall back to the default "unit" either.
    EXPECT_EQ(config->pluginList, "");
    EXPECT_EQ(config->intuitiveConfigUnitName, "");
    // A fraction is dropped to fit the integer, so 2.5 becomes 2, and an exponent such as 2e2 is
    // accepted as 200.
    EXPECT_EQ(config->frameActionMaxExecuteTime, 2);
    EXPECT_EQ(config->defaultGroundTileSize, 200);
    // Flags may be given as text in capitals or as a number; 3 counts as true.
    EXPECT_TRUE(config->is2DGame);
    EXPECT_TRUE(config->showHorde);
    EXPECT_EQ(config->forceCreateGlobalObstacleUV, ForceCreateGlobalObstacleMeshUV::NeverCreate);

    // An unknown word and a value that is not text both end in the land mesh without an error.
    const std::vector<std::pair<std::string, NavigationCreateMode>> modes = {
        {R"("island")", NavigationCreateMode::CreateIslandNavigationMesh},
        {R"("ocean")", NavigationCreateMode::CreateLandNavigationMesh},
        {"7", NavigationCreateMode::CreateLandNavigationMesh}};
    for (const auto& [text, mode] : modes) {
        EXPECT_EQ(Read(R"(, "navigation_mode": )" + text)->defaultNavmeshCreationMode, mode) << text;
    }
    // One entry that is not text discards the whole list, so "a" is not kept.
    EXPECT_EQ(Read(R"(, "camera_settings": ["a", 1])")->cameraSettingFilePaths, std::nullopt);
}

TEST_F(MapConfigTest, ABadFileFailsAndAMissingOneGivesNone)
{
    Resources->Add("empty.bytes", Text("{}"));
    // The error names the missing key, so whoever edits the file can find it.
    EXPECT_THAT([&] { MapConfig::CreateFromFile("empty.bytes", Service, nullptr); },
                testing::ThrowsMessage<FormatError>(testing::HasSubstr("map_dir")));
    Resources->Add("list.bytes", Text("[1]"));
    // Valid JSON is not enough: the root has to be an object.
    EXPECT_THROW(MapConfig::CreateFromFile("list.bytes", Service, nullptr), FormatError);
    EXPECT_THROW(Read(R"(, "use_fake_prefab": "perhaps")"), FormatError);
    // 3000000000 is above 2147483647, the largest 32-bit signed integer, and is refused instead of
    // wrapping round.
    EXPECT_THROW(Read(R"(, "ground_tile_maker_default_tile_size": 3000000000)"), FormatError);
    EXPECT_THROW(MapConfig::CreateFromFile("empty.bytes", nullptr, nullptr), std::invalid_argument);
    // A missing file is a logged error and a null result, where a malformed one throws. Callers
    // have to handle both.
    test::ExpectError("asset not exist");
    EXPECT_FALSE(MapConfig::CreateFromFile("missing.bytes", Service, nullptr));
}

TEST(MapJson, AnExponentMakesADouble)
{
    const Json value = JSONParser::Deserialize(R"({"a": 1e3, "b": 2.5, "c": -7})").value();
    // 1e3 is a whole number, but its exponent makes it a double; a plain -7 stays an integer.
    EXPECT_TRUE(value.At("a").IsDouble());
    EXPECT_EQ(value.At("a").AsDouble(), 1000);
    EXPECT_EQ(value.At("b").AsDouble(), 2.5);
    EXPECT_TRUE(value.At("c").IsInteger());
    // No text and text that breaks off both give nullopt, so the parser reports bad input without
    // throwing.
    EXPECT_EQ(JSONParser::Deserialize(std::nullopt), std::nullopt);
    EXPECT_EQ(JSONParser::Deserialize("{\"a\": "), std::nullopt);
}

TEST_F(MapConfigTest, TheModuleInstallsTheServicesAndHandsOnTheAnimationIndex)
{
    std::vector<std::string> indexes;
    // The reader has to be in place before Init, which calls it with the path from the
    // configuration.
    MapModule::SetBakedAnimationIndexReader([&](const std::string& path) { indexes.push_back(path); });
    Resources->Add("Map/Res/a.bytes", Text("res"));
    MapModule::Init(Read(R"(, "baked_anim_data_path": "Anim/index.bytes", "frame_action_max_execute_time": 5)"));
    EXPECT_EQ(MapModule::frameActionMaxExecuteTime(), 5);
    EXPECT_EQ(MapModule::configResDirectory(), "Config/");
    // The very object that the configuration was read with, so Init has passed it on to the static
    // manager.
    EXPECT_EQ(MapModuleResourceMgr::resourceManagerImpl(), Service);
    EXPECT_EQ(AsText(MapModuleResourceMgr::LoadTextBytes("Map/Resources/a.bytes", true).value()), "res");
    EXPECT_THAT(indexes, testing::ElementsAre("Anim/index.bytes"));
    // Both settings are static and outlive the test. The reader refers to the local vector, so
    // leaving it installed would let a later Init write through a dangling reference.
    MapModule::SetBakedAnimationIndexReader(nullptr);
    MapModuleResourceMgr::SetResourceManagerImpl(nullptr);
}

} // namespace
} // namespace QEL::Map
