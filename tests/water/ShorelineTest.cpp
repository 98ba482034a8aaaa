/*
 * Checks the shoreline waves from their plain rules up to a baked shore in a scene. The rules need
 * no scene: map sizes, foam levels, particle meshes, the JSON of the waves and the quads they are
 * drawn with. The scene tests then bake a shore or load a stored one, and look at the recorded
 * draws, the maps, the shader globals and the foam objects. Loading goes by identifier to a folder
 * under ShorelineMaps, and Release has to come before a shore reads changed wave data. Foam levels
 * move only when UpdateLodLevels is called, and they depend on the time passed between calls.
 */
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/FormatError.h"
#include "engine/platform/Folders.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "support/water/SeaEffectsScene.h"
#include "water/shore/DataQuadsMesh.h"
#include "water/shore/HV_ShorelineWaves.h"
#include "water/system/WaterSystem.h"

#include <cmath>

namespace HVN {
namespace {

using engine::GraphicsCall;

TEST(ShorelineRulesTest, WaveMapsHeightsAndFoamLevels)
{
    // Two texels a metre, up to a limit: 1024 m gives 2048, while 4096 m would give 8192 and is
    // held at 4096.
    EXPECT_EQ(HV_ShorelineWaves::WaveMapSize(1024), 2048);
    EXPECT_EQ(HV_ShorelineWaves::WaveMapSize(4096), 4096);
    EXPECT_FLOAT_EQ(HV_ShorelineWaves::HeightFactor(4.5f, 4.5f), 1);
    // Below the default height the factor is not the plain ratio: half the height gives 0.3125 and
    // not 0.5, while twice the height gives 2.
    EXPECT_FLOAT_EQ(HV_ShorelineWaves::HeightFactor(2.25f, 4.5f), 0.3125f);
    EXPECT_FLOAT_EQ(HV_ShorelineWaves::HeightFactor(9, 4.5f), 2);

    struct Case
    {
        float Distance;
        int Quality, Level;
    };
    // The quality is the finest level allowed, so a higher number means coarser foam: at quality 3
    // a wave 50 m away shows level 3. It also shortens the distances, as quality 1 is at level 2
    // by 31 m while quality 0 is still at level 0 at 41 m. Level 7 is the last, however far the
    // wave.
    for (const Case c : {Case{10, 0, 0}, Case{41, 0, 0}, Case{44, 0, 1}, Case{95, 0, 7}, Case{5, 1, 1}, Case{21, 1, 1},
                         Case{31, 1, 2}, Case{50, 3, 3}, Case{101, 3, 7}, Case{50, 7, 7},
                         // Outside 0 to 7 the quality counts as the nearest one, so there is a level to show.
                         Case{10, -4, 0}, Case{10, 12, 7}, Case{101, 9, 7}}) {
        EXPECT_EQ(HV_ShorelineWaves::LodLevelFor(c.Distance, c.Quality), c.Level)
            << c.Distance << " m at quality " << c.Quality;
    }
}

TEST(ShorelineRulesTest, ACoarserFoamLevelKeepsEveryOtherParticleByItsIndexInTheFinest)
{
    const auto level7 =
        HV_ShorelineWaves::CreateVATMesh(HV_ShorelineWaves::VATMeshMaxParticlesCount, {14, 4.5f, 16}, 7);
    // A particle is one triangle with three vertices of its own, so vertices and indices are equal
    // in number. Vertex 3 is therefore the first of the second particle.
    ASSERT_EQ(level7->VertexCount(), 3014 * 3);
    EXPECT_EQ(level7->Triangles().size(), 3014u * 3);
    EXPECT_FLOAT_EQ(level7->Uvs(1)[3].x, 128) << "the second particle is the 128th of the finest level";
    EXPECT_FLOAT_EQ(level7->Uvs(0)[2].y, 1);
    // Level 2 takes every fourth particle, and the count is rounded down: 10 / 4 gives 2.
    const auto level2 = HV_ShorelineWaves::CreateVATMesh(10, {1, 1, 1}, 2);
    EXPECT_EQ(level2->VertexCount(), 2 * 3);
}

TEST(ShorelineRulesTest, TheShorelineFileKeepsDefaultsForAbsentFieldsAndRefusesNumbersThatAreNone)
{
    // The empty second wave is valid and takes its defaults; it is the list itself that must be
    // there, as the refused texts below show.
    const ShorelineData read = ShorelineData::FromJson(R"({"ShorelineWaves": [{"ID": 7, "PositionX": 2.5}, {}]})");
    ASSERT_EQ(read.ShorelineWaves.size(), 2u);
    EXPECT_EQ(read.ShorelineWaves[0].ID, 7);
    EXPECT_FLOAT_EQ(read.ShorelineWaves[0].PositionX, 2.5f);
    EXPECT_FLOAT_EQ(read.ShorelineWaves[1].ScaleZ, 16);
    EXPECT_FLOAT_EQ(read.ShorelineWaves[1].DefaultScaleY, 4.5f);
    EXPECT_EQ(ShorelineData::FromJson(read.ToJson()).ShorelineWaves[0].PositionX, 2.5f);
    // Refused in turn: a fraction for a whole number, a whole number above 2147483647, a number
    // beyond the largest float (about 3.4e38), a string for a number, an object in place of the
    // list, a number in place of a wave, no list at all, and a list as the root.
    for (const char* text :
         {R"({"ShorelineWaves": [{"ID": 1.5}]})", R"({"ShorelineWaves": [{"ID": 3000000000}]})",
          R"({"ShorelineWaves": [{"ScaleY": 1e39}]})", R"({"ShorelineWaves": [{"ScaleY": "4"}]})",
          R"({"ShorelineWaves": {"ID": 1}})", R"({"ShorelineWaves": [3]})", R"({"Waves": []})", "[]"}) {
        EXPECT_THROW(ShorelineData::FromJson(text), base::FormatError) << text;
    }
}

TEST(ShorelineRulesTest, AWaveQuadLiesFlatWithItsLengthRunningOutToSea)
{
    const auto mesh = New<engine::Mesh>();
    DataQuadsMesh quads(mesh);
    // The quad is 2 by 4 around (1, 0, 2). Turned by 270 degrees about x, its local corner (-1,
    // -2) lands at x = 1 - 1 = 0 and z = 2 + 2 = 4, and the opposite corner (1, 2) at x = 2 and z
    // = 0.
    quads.WriteDataQuad({1, 0, 2}, base::Quaternion::Euler(270, 0, 0), {2, 4, 0}, {0.1f, 0.2f}, {1, 0.5f}, {0, 0});
    // A second quad shows that the indices go on from 4 and that its own data start at vertex 4.
    // Its last pair holds the yaw as a part of a full turn: 90 / 360 = 0.25.
    quads.WriteDataQuad({0, 0, 0}, base::Quaternion::Euler(270, 0, 90), {2, 4, 0}, {}, {}, {0.25f, 0});
    quads.Apply();
    const auto& v = mesh->Vertices();
    ASSERT_EQ(v.size(), 8u);
    // The quad's v (its local y) runs along -z: its first row stands on the shore's side.
    EXPECT_NEAR(v[0].x, 0, 1e-5f);
    EXPECT_NEAR(v[0].y, 0, 1e-5f);
    EXPECT_NEAR(v[0].z, 4, 1e-5f);
    EXPECT_NEAR(v[3].x, 2, 1e-5f);
    EXPECT_NEAR(v[3].z, 0, 1e-5f);
    EXPECT_EQ(mesh->Triangles(), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
    EXPECT_EQ(mesh->Uvs(0)[3], base::Vector2(1, 1));
    EXPECT_EQ(mesh->Uvs(1)[2], base::Vector2(0.1f, 0.2f));
    EXPECT_EQ(mesh->Uvs(2)[1], base::Vector2(1, 0.5f));
    EXPECT_EQ(mesh->Uvs(3)[5], base::Vector2(0.25f, 0));
    // The bounds are set far wider than the quads, which span only a few metres, and are not
    // worked out from the vertices.
    EXPECT_FLOAT_EQ(mesh->LocalBounds().Size().x, 100000);
}

class ShorelineTest : public test::SeaEffectsScene
{};

TEST_F(ShorelineTest, TheBakeDrawsEachWaveIntoTheMapsOfItsParityAndTheFoamFollowsTheWaves)
{
    // The bake draws inside StartShore, so the recording has to be running before it.
    engine::Graphics::StartRecording();
    StartShore();
    const std::vector<GraphicsCall> calls = engine::Graphics::StopRecording();
    const auto drawn = std::ranges::find_if(calls, [](const GraphicsCall& call) {
        return call.What == GraphicsCall::Kind::DrawMesh && call.Shader == "Hidden/Ovalith/HVN/ShorelineWavePosition";
    });
    // Asserted, because the iterator is read just below.
    ASSERT_NE(drawn, calls.end());
    EXPECT_EQ(drawn->Targets, (std::vector<std::string>{"waves1_rt", "wavesData1_rt"}));
    EXPECT_EQ(drawn->Width, 160) << "two texels a metre over 80 m";
    // The very next draw is wave 1 into the second pair of maps: the waves are drawn in their own
    // order, alternating between the pairs, not one whole mesh after the other.
    EXPECT_EQ(std::next(drawn)->Targets, (std::vector<std::string>{"waves2_rt", "wavesData2_rt"}));
    // Waves 0, 2 and 4 go to the first mesh, 1 and 3 to the second.
    EXPECT_EQ(Shore->WavesMesh(0)->VertexCount(), 12);
    // Four vertices a wave, so three waves make 12 and two make 8. Vertex 4 below is the first of
    // a mesh's second wave: wave 2 in the first mesh, wave 3 in the second.
    EXPECT_EQ(Shore->WavesMesh(1)->VertexCount(), 8);
    EXPECT_EQ(Shore->WavesMesh(0)->Uvs(3)[4].x, 0) << "the yaw of a wave turned by 0 degrees";
    EXPECT_NEAR(Shore->WavesMesh(1)->Uvs(3)[4].x, 8.0f / 360, 1e-6f);

    // The first map covers the even waves: 14 m wide at x = -24, 0 and 24.
    const std::vector<float> map = Shore->WavesRT(0).rt->ReadFloats().value();
    // Turns a world position into a texel of the map, which spans 80 m around (0, 20) at two
    // texels a metre, and reads its alpha. For (0, 12), u = 40 * 2 = 80 and v = 32 * 2 = 64, so
    // the index is (64 * 160 + 80) * 4 + 3 = 41283.
    const auto covered = [&](float x, float z) {
        const int u = static_cast<int>((x + 40) * 2);
        const int v = static_cast<int>((z - 20 + 40) * 2);
        return map[static_cast<std::size_t>((v * 160 + u) * 4 + 3)] > 0.5f;
    };
    EXPECT_TRUE(covered(0, 12));
    EXPECT_TRUE(covered(-24, 12));
    EXPECT_FALSE(covered(12, 12)) << "an odd wave";
    EXPECT_FALSE(covered(0, 30));
    ASSERT_TRUE(Shore->DepthParams());
    EXPECT_EQ(Shore->DepthParams()->OtrhograpicSize, 80);

    // A wave left out of the next render loses its foam; the others keep theirs and move.
    ASSERT_EQ(Shore->FoamObjects().size(), 5u);
    const auto kept = Shore->FoamObjects().at(1).Parent;
    const std::string folder = Path::Combine(engine::Folders::ReadOnly(), "WaterSystemData/ShorelineMaps/Shore");
    // Written before Release, so the next render, which loads the waves again, finds this one wave
    // in place of the five.
    File::WriteText(Path::Combine(folder, "HV_ShorelineWavesData.txt"),
                    R"({"ShorelineWaves": [{"ID": 1, "PositionX": 5, "PositionZ": 9, "ScaleY": 0}]})");
    Shore->Release();
    EXPECT_FLOAT_EQ(engine::Shader::Globals().GetFloat(engine::PropertyId("HV_WavesMapSize")), 0);
    EXPECT_EQ(Shore->StatushorelineDataLoadStatus(), AsyncInitializingStatusEnum::NonInitialized)
        << "released, the shore loads its waves again";
    EXPECT_TRUE(Await(Shore->RenderShorelineWavesWithFoam(80, {0, 0, 20}, "Shore")));
    ASSERT_EQ(Shore->FoamObjects().size(), 1u);
    const CustomLod& foam = Shore->FoamObjects().at(1);
    EXPECT_NEAR(foam.Position.x, 5, 1e-4f);
    EXPECT_NEAR(foam.Position.y, Sea->GetNode()->Position().y + 0.15f, 1e-4f) << "a wave of no height";
    EXPECT_FALSE(kept) << "released, the old foam went";
}

TEST_F(ShorelineTest, AShoreBakedBeforehandTakesItsMapsAndDepthFromItsFiles)
{
    DrawFrame();
    ASSERT_TRUE(Await(Shore->RenderShorelineWavesWithFoam(64, {0, 0, 20}, "Stored")));
    EXPECT_EQ(Shore->FoamObjects().size(), 2u);
    EXPECT_TRUE(Shore->IsInitializedShorelineResources());
    ASSERT_TRUE(Shore->DepthParams());
    EXPECT_EQ(Shore->DepthParams()->OtrhograpicSize, 64);
    // Nothing was baked here, so the water takes the maps that were read.
    const auto& globals = engine::Shader::Globals();
    const auto first = globals.GetTexture(engine::PropertyId("HV_BakedWaves1_UV_Angle_Alpha"));
    ASSERT_TRUE(first);
    // Tells the stored maps from baked ones: at two texels a metre, a bake over 64 m would be 128
    // wide.
    EXPECT_EQ(first->Width(), 16);
    EXPECT_TRUE(globals.GetTexture(engine::PropertyId("HV_BakedWaves2_TimeOffset_Scale")));
    EXPECT_EQ(globals.GetTexture(engine::PropertyId("HV_ShorelineDepthTex"))->Width(), 16);
    EXPECT_FLOAT_EQ(globals.GetFloat(engine::PropertyId("HV_ShorelineDepthOrthoSize")), 64);
    // Near, far and the distance between them: 100 - (-2) = 102.
    EXPECT_EQ(globals.GetVector(engine::PropertyId("HV_ShorelineDepth_Near_Far_Dist")), base::Vector4(-2, 100, 102, 0));
    EXPECT_FLOAT_EQ(globals.GetFloat(engine::PropertyId("HV_WavesMapSize")), 64);
    // The foam's material holds the depth and the particle positions itself, besides what the
    // globals carry.
    const auto foam = Shore->FoamObjects().at(0).LodObjects[3]->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    EXPECT_EQ(foam->GetTexture(engine::PropertyId("HV_ShorelineDepthTex"))->Width(), 16);
    EXPECT_TRUE(foam->GetTexture(engine::PropertyId("HV_VAT_Position")));
}

TEST_F(ShorelineTest, FoamLevelsChangeEveryHalfSecondAndTheOldOneHidesAFrameLater)
{
    StartShore();
    // A reference into the shore's own foam objects, so the checks after each update see its
    // current state.
    const CustomLod& foam = Shore->FoamObjects().at(0);
    Camera->SetPosition({-24, 2, 0});
    Shore->UpdateLodLevels(Camera->Position(), 1, false, false);
    Step(0.3f);
    Shore->UpdateLodLevels(Camera->Position(), 1, false, false);
    EXPECT_EQ(foam.ActiveLod, -1) << "not yet half a second";
    // Together with the first step this makes 0.6 s, past the half second.
    Step(0.3f);
    Shore->UpdateLodLevels(Camera->Position(), 1, false, false);
    ASSERT_EQ(foam.ActiveLod, 1) << "12 m away at quality 1";
    EXPECT_TRUE(foam.LodObjects[1]->ActiveSelf());

    // Now 72 m from the wave, which at quality 1 is beyond the last change of level.
    Camera->SetPosition({-24, 2, -60});
    Step(0.6f);
    Shore->UpdateLodLevels(Camera->Position(), 1, true, false);
    EXPECT_EQ(foam.ActiveLod, 7);
    EXPECT_TRUE(foam.LodObjects[7]->ActiveSelf());
    EXPECT_TRUE(foam.LodObjects[1]->ActiveSelf()) << "hidden on the next call";
    // Level 7 casts its shadow through shadow object 3: there are separate objects for shadows,
    // drawn into the shadows alone, while the visible ones cast none. The third argument switches
    // them on.
    EXPECT_TRUE(foam.ShadowObjects[3]->ActiveSelf()) << "the shadows were switched on";
    EXPECT_EQ(foam.ShadowObjects[3]->GetComponent<engine::MeshRenderer>()->ShadowCasting,
              engine::ShadowCastingMode::ShadowsOnly);
    EXPECT_EQ(foam.LodObjects[3]->GetComponent<engine::MeshRenderer>()->ShadowCasting, engine::ShadowCastingMode::Off);
    // Far less than half a second: hiding the old level does not wait for the next choice of a
    // level.
    Step(0.02f);
    Shore->UpdateLodLevels(Camera->Position(), 1, true, false);
    EXPECT_FALSE(foam.LodObjects[1]->ActiveSelf());

    // Above a wind of 3.01 the foam rides the sea's waves.
    const auto material = foam.LodObjects[7]->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    EXPECT_FALSE(material->IsKeywordEnabled("FOAM_COMPUTE_WATER_OFFSET"));
    Sea->WindSpeed = 3.5f;
    Step(0.6f);
    Shore->UpdateLodLevels(Camera->Position(), 1, true, true);
    EXPECT_TRUE(material->IsKeywordEnabled("FOAM_COMPUTE_WATER_OFFSET"));
    EXPECT_TRUE(material->IsKeywordEnabled("FOAM_RECEIVE_SHADOWS"));
    EXPECT_FLOAT_EQ(material->GetFloat(engine::PropertyId("HV_WavesMapSize")), 80);
}

TEST_F(ShorelineTest, ClearingRefusesAnIdentifierThatWouldNameTheWholeShorelineFolder)
{
    // What lies directly in this folder, such as VAT_Position.gz, is shared by the shores; a
    // shore's own data are in a subfolder named by its identifier.
    const std::string shared = Path::Combine(engine::Folders::ReadOnly(), "WaterSystemData/ShorelineMaps");
    // Joined to the shared path, such names lead out of a shore's own subfolder: \"..\" goes to
    // the parent folder and \"a/b\" to a nested one. Clearing deletes a whole folder, so a refusal
    // has to come before the disk is touched.
    for (const char* guid : {"", "..", "a/b", "a\\b"}) {
        test::ExpectError("cannot name its data folder");
        Shore->ClearShorelineWavesWithFoam(guid);
        Shore->SavesWavesParamsToDataFolder(guid);
        EXPECT_TRUE(File::Exists(Path::Combine(shared, "VAT_Position.gz"))) << "identifier '" << guid << "'";
        EXPECT_TRUE(Directory::Exists(Path::Combine(shared, "Shore")));
        // Saving must refuse them as well, or it would leave a wave file among the shared data.
        EXPECT_FALSE(File::Exists(Path::Combine(shared, "HV_ShorelineWavesData.txt")));
    }
    Shore->ClearShorelineWavesWithFoam("Shore");
    EXPECT_FALSE(Directory::Exists(Path::Combine(shared, "Shore")));
    EXPECT_TRUE(File::Exists(Path::Combine(shared, "VAT_Position.gz")));
    // A shore without a data folder loads as one with no waves, not as a failure.
    EXPECT_FALSE(Await(Shore->GetShorelineData("Shore")).ShorelineWaves.size() > 0);
}

} // namespace
} // namespace HVN
