/*
 * Exercises the river's flow map and its fluid simulation, from the files on disk to the shader
 * globals and render targets they end up in. The tests drive the scene's Flow, Fluids and Shore
 * objects, then judge the result by global shader values, by texels read back, by recorded
 * graphics calls or by which files exist. Stored data is read asynchronously, so a test awaits the
 * read or pumps frames before it looks. The fluid tests depend on exact step counts, because the
 * buffers swap roles from one step to the next.
 */
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "engine/platform/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "support/water/SeaEffectsScene.h"
#include "water/flow/HV_FlowMap.h"
#include "water/flow/HV_FluidsSimulation2D.h"
#include "water/shore/HV_ShorelineWaves.h"
#include "water/system/WaterSystem.h"

#include <filesystem>

namespace HVN {
namespace {

using engine::GraphicsCall;
using engine::PropertyId;

class FlowTest : public test::SeaEffectsScene
{
protected:
    static std::string RiverFolder()
    {
        return Path::Combine(engine::Folders::ReadOnly(), "WaterSystemData/FlowMaps/River");
    }

    // Gives the name of the texture bound to the global flow slot, or an empty string when nothing
    // is bound. The name is enough to tell the still map from the one being edited.
    static std::string FlowTexture()
    {
        const auto texture = engine::Shader::Globals().GetTexture(PropertyId("HV_FlowMapTex"));
        return texture ? texture->Name : "";
    }
};

// Follows one record through its states: stored, of no area, deleted, then saved again without a
// texture. The order matters, since each part works on the files that the one before it left.
TEST_F(FlowTest, ARecordOfNoAreaOrNoneGivesTheStillFlowAndClearingDeletesTheStoredMap)
{
    EXPECT_TRUE(Await(Flow->ReadFlowMap("River")));
    ASSERT_TRUE(Flow->GetFlowMapDataFromFile());
    EXPECT_EQ(Flow->GetFlowMapDataFromFile()->AreaSize, 96);
    EXPECT_EQ(engine::Shader::Globals().GetTexture(PropertyId("HV_FlowMapTex"))->Width(), 64);

    // An area of 0 makes the record unusable although its texture is still on disk, so the read
    // reports false and binds the still map.
    File::WriteText(Path::Combine(RiverFolder(), "FlowMapData.txt"), R"({"AreaSize": 0, "TextureSize": 64})");
    EXPECT_FALSE(Await(Flow->ReadFlowMap("River")));
    EXPECT_EQ(FlowTexture(), "FlowMapStill");

    // The editor is set up first, with 32 texels and an area of 50 m. Clearing then leaves the
    // editor's own target bound, until the next read fails and binds the still map.
    Flow->InitializeFlowMapEditorResources(32, 50);
    Flow->ClearFlowMap("River");
    EXPECT_FALSE(File::Exists(Path::Combine(RiverFolder(), "FlowMapTexture.gz")));
    EXPECT_FALSE(File::Exists(Path::Combine(RiverFolder(), "FlowMapData.txt")));
    EXPECT_EQ(FlowTexture(), "_flowmapRT");
    EXPECT_FALSE(Await(Flow->ReadFlowMap("River")));
    EXPECT_EQ(FlowTexture(), "FlowMapStill");

    // The call passes 70, yet the record read back holds 50, the area given when the editor was
    // set up. The read reports false for want of the texture but still leaves the parsed record
    // available.
    Flow->SaveFlowMap(70, "River");
    test::ExpectError("Can't find the file");
    EXPECT_TRUE(Await(Flow->ReadFlowMap("River")) == false) << "a record without its texture is no flow map";
    EXPECT_EQ(Flow->GetFlowMapDataFromFile()->AreaSize, 50) << "the record being edited was saved";
}

// Identifiers become part of a path, so one like River/.. would lead out of the water's own
// folder. Both calls must log an error and leave River's two files alone.
TEST_F(FlowTest, WritesAndDeletesRefuseAnIdentifierThatNamesNoFolderOfItsOwn)
{
    for (const char* guid : {"", "..", "../River", "River/.."}) {
        test::ExpectError("cannot name its data folder");
        Flow->ClearFlowMap(guid);
        Flow->SaveFlowMap(20, guid);
        EXPECT_TRUE(File::Exists(Path::Combine(RiverFolder(), "FlowMapTexture.gz"))) << "identifier '" << guid << "'";
        EXPECT_TRUE(File::Exists(Path::Combine(RiverFolder(), "FlowMapData.txt")));
        // This resolves to FlowMaps/FlowMapData.txt, where River/.. would have put its record.
        EXPECT_FALSE(File::Exists(Path::Combine(RiverFolder(), "../FlowMapData.txt")));
    }
}

// Positions are metres around the map's middle and become 0 to 1 across the area: with 40 m, 10
// gives 10 / 40 + 0.5 = 0.75 and -10 gives 0.25. The flow is stored around 0.5, so 0.5 is still
// water and a larger first channel flows towards +x.
TEST_F(FlowTest, TheBrushPaintsTheFlowUnderItAndRescalingStretchesIt)
{
    Pictures.OpenHost();
    Flow->InitializeFlowMapEditorResources(64, 40);
    const engine::Material& material = *Flow->FlowMaterial();
    Flow->DrawOnFlowMap({0, 0, 0}, {0.0009f, 0, 0}, 4, 1, false);
    EXPECT_EQ(material.GetVector(PropertyId("_Direction")), base::Vector4(0, 0, 0, 0)) << "too short to count";
    Flow->DrawOnFlowMap({10, 0, -10}, {1, 0, 0}, 4, 1, false);
    EXPECT_EQ(material.GetVector(PropertyId("_MousePos")), base::Vector4(0.75f, 0.25f, 0, 0));
    EXPECT_FLOAT_EQ(material.GetFloat(PropertyId("_Size")), 7.5f);
    EXPECT_FLOAT_EQ(material.GetFloat(PropertyId("_BrushStrength")), 1.0f / 12);

    const auto flowAt = [&](float u, float v) {
        // Reads the whole target back and picks one texel of four floats. For u 0.75 and v 0.25
        // that is column 48 of row 16, so the index is (16 * 64 + 48) * 4 = 4288. Both coordinates
        // must stay below 1, or the index runs into the next row or past the end.
        const std::vector<float> texels = Flow->FlowMapTarget().rt->ReadFloats().value();
        const auto i = static_cast<std::size_t>((static_cast<int>(v * 64) * 64 + static_cast<int>(u * 64)) * 4);
        return std::pair(texels[i], texels[i + 1]);
    };
    EXPECT_GT(flowAt(0.75f, 0.25f).first, 0.8f) << "towards +x under the brush";
    EXPECT_NEAR(flowAt(0.75f, 0.25f).second, 0.5f, 0.01f);
    EXPECT_NEAR(flowAt(0.25f, 0.75f).first, 0.5f, 0.01f) << "still elsewhere";

    // Twice the area: the painted spot moves halfway to the centre.
    Flow->RedrawFlowMap(80);
    EXPECT_FLOAT_EQ(material.GetFloat(PropertyId("_UvScale")), 2);
    // The spot at 10 m now lies at 10 / 80 + 0.5 = 0.625, and -10 m at 0.375. The old coordinates
    // now stand for 20 m and -20 m, a corner of the former area, where nothing was painted.
    EXPECT_GT(flowAt(0.625f, 0.375f).first, 0.8f);
    EXPECT_NEAR(flowAt(0.75f, 0.25f).first, 0.5f, 0.05f);
    // Erasing stills it again: the spot lies 10 m along x and -10 m along z in the larger area too.
    Flow->DrawOnFlowMap({10, 0, -10}, {1, 0, 0}, 4, 1, true);
    EXPECT_NEAR(flowAt(0.625f, 0.375f).first, 0.5f, 0.02f);
}

// Each level owns a pair of buffers, 0 and 1 for the coarse one, 2 and 3 for the fine one. A step
// reads one of a pair and writes the other, and the coarse level goes first because the fine level
// takes its fresh result as input.
TEST_F(FlowTest, TheFluidWaitsForItsPreBakedStateThenAlternatesTheBuffersOfBothLevels)
{
    const auto camera = Camera->GetComponent<engine::Camera>();
    Camera->SetPosition({-120, 14, -30});
    Camera->SetEulerAngles({30, 0, 0});
    Fluids->AddMaterialsToWaterRendering(River->GetWaterRenderingMaterials());
    engine::Graphics::StartRecording();
    Fluids->RenderFluids(*camera, River->GetNode()->Position(), 48, 64, 1, 1, "River");
    EXPECT_TRUE(engine::Graphics::StopRecording().empty()) << "nothing before the pre-baked state";

    ASSERT_TRUE(Await(Fluids->ReadPrebakedSimulation("River")));
    // Runs one simulation step and returns its blits in order, without the other recorded calls,
    // which would upset the counts. Calling it advances the simulation even when the result is
    // ignored.
    const auto blits = [&] {
        engine::Graphics::StartRecording();
        Fluids->RenderFluids(*camera, River->GetNode()->Position(), 48, 64, 1, 1, "River");
        std::vector<GraphicsCall> calls = engine::Graphics::StopRecording();
        std::erase_if(calls, [](const GraphicsCall& call) { return call.What != GraphicsCall::Kind::Blit; });
        return calls;
    };
    const std::vector<GraphicsCall> first = blits();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].Targets, (std::vector<std::string>{"fluidsDataRT1", "fluidsFoamRT1"})) << "the coarse level";
    EXPECT_EQ(first[0].Source->Name, "fluidsDataRT0");
    EXPECT_EQ(first[1].Targets, (std::vector<std::string>{"fluidsDataRT3", "fluidsFoamRT3"}));
    EXPECT_EQ(Fluids->Material()->GetTexture(PropertyId("_FluidsNextLod"))->Name, "fluidsDataRT1");
    // The second step swaps the pair, so the fine level now writes buffer 2.
    EXPECT_EQ(blits()[1].Targets.front(), "fluidsDataRT2");

    const auto required = [] {
        return engine::Shader::Globals().GetFloat(PropertyId("HV_FluidsRequiredReadPrebakedSim"));
    };
    EXPECT_FLOAT_EQ(required(), 1);
    // Two steps have run by now and this loop adds eight, which makes ten. The flag holds at 1
    // through the tenth and falls to 0 on the eleventh.
    for (int step = 2; step < 10; ++step) {
        blits();
    }
    EXPECT_FLOAT_EQ(required(), 1) << "the tenth step";
    blits();
    EXPECT_FLOAT_EQ(required(), 0) << "the eleventh";
    // The coarse level spans three times the 48 m asked for; in a pre-bake run it spans four times
    // as much.
    EXPECT_FLOAT_EQ(engine::Shader::Globals().GetFloat(PropertyId("HV_FluidsMapAreaSize_lod1")), 144);

    // The depth image's record arrives in a frame after the first step, read off the main thread, and comes again
    // when asked for.
    const auto depthSize = [] { return engine::Shader::Globals().GetFloat(PropertyId("HV_FluidsDepthOrthoSize")); };
    // A size of 0 means that no record has arrived yet, so this waits for the value itself rather
    // than for a fixed number of frames.
    PumpUntil([&] { return depthSize() != 0; });
    EXPECT_FLOAT_EQ(depthSize(), 96);
    EXPECT_EQ(engine::Shader::Globals().GetVector(PropertyId("HV_FluidsDepthPos")), base::Vector4(-120, -0.2f, 0, 0));
    // The third number is the span between the first two: 100 - (-2) = 102.
    EXPECT_EQ(engine::Shader::Globals().GetVector(PropertyId("HV_FluidsDepth_Near_Far_Dist")),
              base::Vector4(-2, 100, 102, 0));
    File::WriteText(Path::Combine(RiverFolder(), "HV_FluidsDepthData.txt"),
                    R"({"OtrhograpicSize": 50, "PositionX": 1, "PositionY": 2, "PositionZ": 3})");
    // Saving clears the initialized flag, so the next step asks for the record again. The wait
    // below ends once the size leaves 96, the value of the first record.
    Fluids->SaveOrthoDepth("River", {}, 50, 64);
    EXPECT_FALSE(Fluids->isDepthTextureInitialized);
    blits();
    PumpUntil([&] { return depthSize() != 96; });
    EXPECT_FLOAT_EQ(depthSize(), 50);

    // Looking above the horizon, the areas centre on the camera.
    Camera->SetEulerAngles({-40, 0, 0});
    EXPECT_EQ(HV_FluidsSimulation2D::ViewOnWater(*camera, -0.2f), Camera->Position());
}

// A failed read must leave no state behind, because without one RenderFluids takes no step. The
// frame number staying at 0 shows that.
TEST_F(FlowTest, APreBakedStateThatCannotBeReadStartsNoFluid)
{
    // Three bytes cannot form a gzip stream, whose header alone takes ten.
    File::WriteBytes(Path::Combine(RiverFolder(), "PrebakedFluidsSim.gz"), base::Bytes{1, 2, 3});
    test::ExpectError("ReadTextureFromFileAsync error");
    EXPECT_FALSE(Await(Fluids->ReadPrebakedSimulation("River")));
    EXPECT_FALSE(Fluids->PrebakedState());
    Fluids->AddMaterialsToWaterRendering(River->GetWaterRenderingMaterials());
    Fluids->RenderFluids(*Camera->GetComponent<engine::Camera>(), River->GetNode()->Position(), 48, 64, 1, 1, "River");
    EXPECT_EQ(Fluids->frameNumber, 0);
    EXPECT_FALSE(Await(Fluids->ReadPrebakedSimulation("Sea"))) << "no file";
}

} // namespace
} // namespace HVN

namespace HVN {
namespace {

// Saving and clearing, for the flow map and the shoreline alike, must stop when the data folder is
// gone. FlowTest is visible here because the unnamed namespaces of one translation unit are the
// same namespace.
TEST_F(FlowTest, WithoutADataFolderNothingIsWrittenOrDeletedBesideTheProgram)
{
    Directory::Delete(Path::Combine(engine::Folders::ReadOnly(), "WaterSystemData"));
    test::ExpectError("Can't find 'Assets/StreamingAssets/WaterSystemData' data folder");
    const std::string here = std::filesystem::current_path().string();
    Flow->SaveFlowMap(20, "River");
    Flow->ClearFlowMap("River");
    Shore->SavesWavesParamsToDataFolder("Shore");
    Shore->ClearShorelineWavesWithFoam("Shore");
    // The paths would have fallen back to the working folder.
    EXPECT_FALSE(Directory::Exists(Path::Combine(here, "FlowMaps")));
    EXPECT_FALSE(Directory::Exists(Path::Combine(here, "River")));
    EXPECT_FALSE(Directory::Exists(Path::Combine(here, "ShorelineMaps")));
    EXPECT_FALSE(File::Exists(Path::Combine(here, "FlowMapData.txt")));
}

// A pre-bake run starts without a stored state. It counts its steps in frameNumber and keeps a
// global keyword on until the save switches it off and resets the count.
TEST_F(FlowTest, APreBakeRunStepsTheFineLevelOverTheWaterUntilItIsSaved)
{
    // The recording spans both the run and the save, so that its last call is the one that packs
    // the state.
    engine::Graphics::StartRecording();
    Fluids->AddMaterialsToWaterRendering(River->GetWaterRenderingMaterials());
    Fluids->PrebakeSimulation({10, 0, 20}, 48, 64, 1, 1, "River");
    Fluids->PrebakeSimulation({10, 0, 20}, 48, 64, 1, 1, "River");
    const auto& globals = engine::Shader::Globals();
    EXPECT_TRUE(engine::Shader::IsGlobalKeywordEnabled("HV_FLUIDS_PREBAKE_SIM"));
    EXPECT_EQ(Fluids->frameNumber, 2);
    const base::Vector4 fine = globals.GetVector(PropertyId("HV_FluidsMapWorldPosition_lod0"));
    EXPECT_NEAR(fine.x, 10, 1) << "the water's own place, give or take the jitter";
    // The coarse position is four times the fine one, jitter included, the same factor as between
    // the areas: 48 * 4 = 192.
    EXPECT_FLOAT_EQ(globals.GetVector(PropertyId("HV_FluidsMapWorldPosition_lod1")).x, fine.x * 4);
    EXPECT_FLOAT_EQ(globals.GetFloat(PropertyId("HV_FluidsMapAreaSize_lod1")), 192);
    EXPECT_EQ(globals.GetTexture(PropertyId("HV_Fluids_Lod0"))->Name, "fluidsDataRT2");
    Fluids->SavePrebakedSimulation("River");
    EXPECT_FALSE(engine::Shader::IsGlobalKeywordEnabled("HV_FLUIDS_PREBAKE_SIM"));
    EXPECT_EQ(Fluids->frameNumber, 0);
    const std::vector<GraphicsCall> calls = engine::Graphics::StopRecording();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().Pass, 1) << "the state packed for storage";
}

} // namespace
} // namespace HVN
