/*
 * Bakes a scene of sea, shore and river, writes the data files that the water's effects load, and
 * steps those effects frame by frame for tests. The constructor bakes, then writes the files, then
 * instantiates the scene and adds the effect components to the two water nodes. StartShore and
 * StartFlow draw a frame, prepare their effect under the name "Shore" or "River", and only then
 * set the flag that lets DrawFrame step it. The colour copy hangs on the camera's begin event
 * instead. DrawFrame steps the enabled effects before it draws.
 */
#include "support/water/SeaEffectsScene.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "engine/RegisterTypes.h"
#include "engine/host/Screen.h"
#include "engine/platform/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "support/water/WaterContent.h"
#include "water/RegisterTypes.h"
#include "water/data/HV_Extensions.h"
#include "water/dynamic/HV_DynamicWaves.h"
#include "water/effects/HVN_CopyColor_CommandPass.h"
#include "water/flow/HV_FlowMap.h"
#include "water/flow/HV_FluidsSimulation2D.h"
#include "water/heights/HVN_FFT_ToHeightMap.h"
#include "water/settings/HVN_Settings.h"
#include "water/shore/HV_ShorelineWaves.h"
#include "water/shore/ShorelineData.h"
#include "water/system/WaterSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <stdexcept>

namespace test {

using namespace base;
using engine::Texture2D;

namespace {

// The shore runs along z = 20 at x from -30 to 30; the beach rises from the sea floor towards +z. The river lies apart,
// around x = -120, flowing towards +z.
const char* const kScene = R"(
template SeaEffects:
  /Camera: {pos: [0, 9, -8], rot: [22, 0, 0], Camera: {FieldOfView: 55, NearClipPlane: 0.3, FarClipPlane: 600, BackgroundColor: $backdrop}}
  /Sun: {use: Daylight, rot: [45, 210, 0]}
  /Beach:
    shapes:
      - {wedge: [90, 3, 16], pos: [0, -2.2, 22], color: "#d9c08a"}
      - {box: [90, 1, 40], pos: [0, 0.3, 50], color: "#c8ad76"}
      - {box: [6, 1.2, 6], pos: [-14, -0.1, 21], color: "#7d7468"}
  /Boat:
    pos: [-10, -0.35, 6]
    shapes: [{box: [1.4, 0.5, 3.2], color: "#8a5a38"}, {box: [0.9, 0.4, 1.1], pos: [0, 0.4, -0.3], color: "#e8e0d0"}]
    HV_InteractWithWater: {Size: 2.2, Strength: 2}
  /Reef:
    pos: [6, -2.4, 10]
    shapes:
      - {box: [40, 0.4, 12], pos: [0, -0.6, 0], color: "#d9c08a"}
      - {box: [2.4, 1.2, 2.4], pos: [-2, 0, 0], rot: [0, 30, 0], color: "#e0482c"}
      - {box: [1.6, 1.6, 1.6], pos: [2.5, 0.1, 1.5], rot: [0, 10, 0], color: "#f0c030"}
  /Buoy: {pos: [3, -0.4, 7], shapes: [{sphere: 0.7, color: "#d8442c"}, {cylinder: [0.12, 0.9, 0.12], pos: [0, 0.5, 0], color: "#f0e8d8"}]}
  /Sea:
    use: Water
    WaterSystem: {UseWeatherControl: false, WindSpeed: 3, _waterGUID: Shore, StaticHeightMapPath: CitySea}
  /RiverBanks:
    shapes:
      - {box: [30, 2, 90], pos: [-146, 0.2, 0], color: "#6f8f4a"}
      - {box: [30, 2, 90], pos: [-94, 0.2, 0], color: "#6f8f4a"}
      - {box: [30, 1, 90], pos: [-120, -3.2, 0], color: "#5b4a36"}
  /River:
    pos: [-120, -0.2, 0]
    WaterSystem: {UseWeatherControl: false, WindSpeed: 3, WaterMeshType: River, _waterGUID: River, TurbidityColor: "#2d6f66", ShallowColor: "#5aa89a"}
)";

// Calls `texel` row by row, x fastest, and stores its four components as consecutive floats, which
// is the layout of an RgbaFloat texture. Values are not clamped, so negative ones survive.
base::Ptr<Texture2D> Floats(int width, int height, const std::function<base::Vector4(int, int)>& texel)
{
    auto texture = New<Texture2D>(width, height, engine::TextureFormat::RgbaFloat);
    std::vector<float> values;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const base::Vector4 v = texel(x, y);
            values.insert(values.end(), {v.x, v.y, v.z, v.w});
        }
    }
    // The byte count must match the texture's own storage: 64 by 64 texels give 16384 floats, or
    // 65536 bytes.
    std::memcpy(texture->EditBytes().data(), values.data(), values.size() * sizeof(float));
    return texture;
}

/// A fixed scatter, the same in every run.
float Scatter(int i, int salt)
{
    // The arithmetic is unsigned so that the products wrap around instead of overflowing. The salt
    // lets one index yield several unrelated values, one for each colour channel.
    auto v = static_cast<std::uint32_t>(i) * 2654435761u + static_cast<std::uint32_t>(salt) * 40503u;
    v ^= v >> 15;
    v *= 2246822519u;
    v ^= v >> 13;
    // Keeps the low 16 bits, so the result runs from 0 to 1 with both ends included; times 255 it
    // still fits a byte.
    return static_cast<float>(v & 0xFFFFu) / 65535.0f;
}

} // namespace

SeaEffectsScene::SeaEffectsScene(bool bakeSea)
{
    engine::RegisterTypes();
    HVN::RegisterTypes();
    // The bake fills m_Content and opens its bundles, so it has to come before Instantiate. The
    // data files go in between, so that they exist before any water component does.
    BakeWaterScene(m_Content, kScene, bakeSea);
    WriteWaterData();

    const engine::Ref<engine::Node> scene = BakedContent::Instantiate("SeaEffects");
    Camera = scene->Find("Camera");
    Boat = scene->Find("Boat");
    Buoy = scene->Find("Buoy");
    Reef = scene->Find("Reef");
    Sea = scene->Find("Sea")->GetComponent<HVN::WaterSystem>();
    River = scene->Find("River")->GetComponent<HVN::WaterSystem>();
    // The template holds only the two water systems. The effects are added here, each on the node
    // of the water it belongs to, and each needs WaterInstance set before a frame steps it.
    Ripples = Sea->GetNode()->AddComponent<HVN::HV_DynamicWaves>();
    Ripples->WaterInstance = Sea;
    Shore = Sea->GetNode()->AddComponent<HVN::HV_ShorelineWaves>();
    Shore->WaterInstance = Sea;
    Flow = River->GetNode()->AddComponent<HVN::HV_FlowMap>();
    Flow->WaterInstance = River;
    Fluids = River->GetNode()->AddComponent<HVN::HV_FluidsSimulation2D>();
    Fluids->WaterInstance = River;
}

SeaEffectsScene::~SeaEffectsScene()
{
    // StopColorCopy clears the pointer after its own release, so a pass that was already stopped
    // is not released twice.
    if (ColorCopy) {
        ColorCopy->Release();
    }
}

// The folder names "River" and "Shore" repeat the _waterGUID values of the scene and the names
// that StartShore, StartFlow and DrawFrame pass on. A rename has to be made in all of these
// places.
void SeaEffectsScene::WriteWaterData() const
{
    const std::string root = Path::Combine(engine::Folders::ReadOnly(), HVN::HV_Extensions::DataFolderName);

    // The river: a gentle bend of four points, 8 m wide.
    const std::string splines = Path::Combine(root, "Splines", "River");
    Directory::Create(splines);
    // The points are world positions, so they don't follow the river's node: if it moves from
    // (-120, -0.2, 0), they must be moved too.
    File::WriteText(Path::Combine(splines, "SplineData.txt"), R"({"Splines": [{"ID": 0, "VertexCountBetweenPoints": 16,
        "SplinePoints": [{"ID": 0, "WorldPosition": {"x": -120, "y": -0.2, "z": -40}, "Width": 8},
                         {"ID": 1, "WorldPosition": {"x": -118, "y": -0.2, "z": -12}, "Width": 8},
                         {"ID": 2, "WorldPosition": {"x": -122, "y": -0.2, "z": 14}, "Width": 8},
                         {"ID": 3, "WorldPosition": {"x": -120, "y": -0.2, "z": 42}, "Width": 8}]}]})");

    // Its flow: downstream along +z, faster in the middle, a little towards the bend.
    const std::string flow = Path::Combine(root, "FlowMaps", "River");
    Directory::Create(flow);
    File::WriteText(Path::Combine(flow, "FlowMapData.txt"), R"({"AreaSize": 96, "TextureSize": 64})");
    HVN::HV_Extensions::SaveTextureToFile(*Floats(64, 64,
                                                  [](int x, int y) {
                                                      // Falls off linearly from the middle to the edges:
                                                      // about 0.98 at x = 31 or 32 and about 0.02 at x = 0
                                                      // or 63.
                                                      const float across = 1 - std::abs((x - 31.5f) / 32.0f);
                                                      const float bend = 0.25f * std::sin(y * 0.1f);
                                                      // Red and green hold signed directions shifted into
                                                      // 0 to 1, with 0.5 for no movement. Green runs from
                                                      // about 0.51 at the edges to 0.94 in the middle,
                                                      // always downstream; red sways between 0.375 and
                                                      // 0.625 as the bend's sine changes sign.
                                                      return base::Vector4(0.5f + 0.5f * bend, 0.5f + 0.45f * across,
                                                                           0.5f, 1);
                                                  }),
                                          Path::Combine(flow, "FlowMapTexture"));
    HVN::HV_Extensions::SaveTextureToFile(*Floats(64, 64,
                                                  [](int x, int y) {
                                                      // Streaks of foam along the flow.
                                                      const float streak = std::sin(x * 0.7f + std::sin(y * 0.2f) * 2);
                                                      // Only the positive half of the sine becomes foam,
                                                      // at most 0.5, which leaves clear gaps between the
                                                      // streaks.
                                                      return base::Vector4(0.5f, 0.8f, std::max(streak, 0.0f) * 0.5f,
                                                                           1);
                                                  }),
                                          Path::Combine(flow, "PrebakedFluidsSim"));

    // The depth of the river's bed, from above: the banks stand above the water, 16 m apart.
    File::WriteText(Path::Combine(flow, "HV_FluidsDepthData.txt"),
                    R"({"OtrhograpicSize": 96, "PositionX": -120, "PositionY": -0.2, "PositionZ": 0})");
    HVN::HV_Extensions::SaveTextureToFile(*Floats(64, 64,
                                                  [](int x, int) {
                                                      // Texels 26 to 37 are the river's bed, twelve of
                                                      // them around the centre at 31.5; everything outside
                                                      // is bank and gets the smaller depth value.
                                                      const bool bank = std::abs(x - 31.5f) > 5.5f;
                                                      return base::Vector4(bank ? 0.005f : 0.05f, 0, 0, 1);
                                                  }),
                                          Path::Combine(flow, "HV_FluidsDepthTexture"));

    // The shore's waves, rolling in towards +z.
    const std::string shared = Path::Combine(root, "ShorelineMaps");
    const std::string shore = Path::Combine(shared, "Shore");
    Directory::Create(shore);
    HVN::ShorelineData waves;
    // Five waves, 12 apart, at x = -24, -12, 0, 12 and 24. The odd ones lie 1 further in, wave 3
    // is turned by 8 and wave 2 has a smaller ScaleY, so that they are not all alike. The time
    // offsets run from 0 to 0.84 in steps of 0.21.
    for (int i = 0; i < 5; ++i) {
        HVN::ShorelineWaveInfo wave;
        wave.ID = i;
        wave.PositionX = -24.0f + 12.0f * static_cast<float>(i);
        wave.PositionZ = 12.0f + (i % 2 == 0 ? 0.0f : 1.0f);
        wave.EulerRotation = i == 3 ? 8.0f : 0.0f;
        wave.ScaleY = i == 2 ? 3.0f : 4.5f;
        wave.TimeOffset = 0.21f * static_cast<float>(i);
        waves.ShorelineWaves.push_back(wave);
    }
    File::WriteText(Path::Combine(shore, "HV_ShorelineWavesData.txt"), waves.ToJson());

    // A shore baked beforehand, as the game would ship it: its waves, maps and depth image in files.
    const std::string stored = Path::Combine(shared, "Stored");
    Directory::Create(stored);
    // Cuts the list to waves 0 and 1. This must stay after the write of the "Shore" file, which
    // needs all five.
    waves.ShorelineWaves.resize(2);
    File::WriteText(Path::Combine(stored, "HV_ShorelineWavesData.txt"), waves.ToJson());
    // One gradient serves for all five maps. Red and green rise from 0 to 15/16 along x and y, so
    // a flipped or swapped axis would change the values read.
    for (const char* map :
         {"HV_Shoreline1_UV_Angle_Alpha", "HV_Shoreline2_UV_Angle_Alpha", "HV_BakedWaves1_TimeOffset_Scale",
          "HV_BakedWaves2_TimeOffset_Scale", "HV_Shoreline_Depth"}) {
        const auto texture = Floats(16, 16, [](int x, int y) { return base::Vector4(x / 16.0f, y / 16.0f, 0, 1); });
        HVN::HV_Extensions::SaveTextureToFile(*texture, Path::Combine(stored, map));
    }
    File::WriteText(Path::Combine(stored, "HV_Shoreline_DepthData.txt"),
                    R"({"OtrhograpicSize": 64, "PositionX": 0, "PositionY": -0.4, "PositionZ": 20})");

    // The foam's motion over a cycle: along the wave (x), up and down (y), spread (z) and its opacity (w).
    HVN::HV_Extensions::SaveTextureToFile(
        *Floats(64, 1,
                [](int x, int) {
                    // Breaking halfway, then settling and fading near the sand.
                    const float t = static_cast<float>(x) / 63.0f;
                    // Flat until t = 0.4, then half a sine: the peak of 1 is at t = 0.7, and it is
                    // back to about 0 at t = 1. Dividing x by 63 rather than 64 makes the last
                    // texel reach t = 1 exactly.
                    const float rise = t < 0.4f ? 0 : std::sin((t - 0.4f) / 0.6f * std::numbers::pi_v<float>);
                    // The product of a fade-in and a fade-out: zero up to t = 0.3, full from 0.55
                    // to about 0.83, and zero again at t = 1.
                    const float alpha = std::clamp((t - 0.3f) * 4, 0.0f, 1.0f) * std::clamp((1 - t) * 6, 0.0f, 1.0f);
                    return base::Vector4(t, rise, t, alpha);
                }),
        Path::Combine(shared, "VAT_Position"));
    HVN::HV_Extensions::SaveTextureToFile(*Floats(1, 1, [](int, int) { return base::Vector4(16, 0.5f, 0.1f, 1); }),
                                          Path::Combine(shared, "VAT_RangeLookup"));
    auto offsets = New<Texture2D>(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int i = x + y * 256;
            // The four channels share the texel's index and differ only in the salt, so they vary
            // independently and come out the same in every run.
            offsets->SetPixel(x, y,
                              base::Color32(static_cast<std::uint8_t>(Scatter(i, 1) * 255),
                                            static_cast<std::uint8_t>(Scatter(i, 2) * 255),
                                            static_cast<std::uint8_t>(Scatter(i, 3) * 255),
                                            static_cast<std::uint8_t>(Scatter(i, 4) * 255)));
        }
    }
    HVN::HV_Extensions::SaveTextureToFile(*offsets, Path::Combine(shared, "BeachWaveParticlesOffset"));
    // Row 0 is flat and the height grows with y up to 14/15 of the sine. From x = 7 on the sine is
    // negative, which the float format keeps. The same texture serves as positions and as normals
    // below.
    const auto profile =
        Floats(14, 15, [](int x, int y) { return base::Vector4(0, std::sin(x * 0.45f) * y / 15.0f, 0, 1); });
    HVN::HV_Extensions::SaveTextureToFile(*profile, Path::Combine(shared, "Shoreline_Pos_14x15"));
    HVN::HV_Extensions::SaveTextureToFile(*profile, Path::Combine(shared, "Shoreline_Norm_14x15"));
}

void SeaEffectsScene::StartShore()
{
    // The water builds itself when a camera first looks, and registers the foam's materials then.
    DrawFrame();
    // The size 80, the centre (0, 0, 20) and the name "Shore" are repeated in the foam call below,
    // so both steps cover the same stretch of shore. Change them together.
    const engine::Task<> bake = Shore->BakeWavesToTexture(80, {0, 0, 20}, 1, Sea->GetNode()->Position(), "Shore");
    // The frames have to be pumped until the bake completes, because the foam is built only after
    // it.
    PumpUntil([&] { return bake.IsCompleted(); });
    bake.Result();
    const engine::Task<bool> foam = Shore->RenderShorelineWavesWithFoam(80, {0, 0, 20}, "Shore");
    if (!Await(foam)) {
        throw std::runtime_error("the shore built no foam");
    }
    // Set last, so that neither the frame drawn above on a first start nor a start that threw
    // makes DrawFrame update foam levels that were not built.
    m_ShoreStarted = true;
}

void SeaEffectsScene::StartFlow()
{
    // This first frame lets the water build itself, as in StartShore; its materials are asked for
    // further down.
    DrawFrame();
    const engine::Task<bool> flow = Flow->ReadFlowMap("River");
    const engine::Task<bool> prebaked = Fluids->ReadPrebakedSimulation("River");
    // Both reads are already under way when the first is awaited. If the flow map fails, the
    // method throws without waiting for the fluid state.
    if (!Await(flow) || !Await(prebaked)) {
        throw std::runtime_error("the river's flow did not load");
    }
    Fluids->AddMaterialsToWaterRendering(River->GetWaterRenderingMaterials());
    // Switched on only when the data is loaded and the materials are added, so that DrawFrame
    // never steps the fluids on a failed start.
    RunFluids = true;
}

void SeaEffectsScene::StartColorCopy()
{
    const engine::Ref<engine::Camera> main = Camera->GetComponent<engine::Camera>();
    // A child of the camera's node, so it follows each move and turn of the main camera. The lens
    // and background below are copied once; later changes to the main camera do not reach this
    // one.
    const engine::Ref<engine::Node> eye = engine::Node::Create("OpaqueEye", Camera);
    OpaqueCamera = eye->AddComponent<engine::Camera>();
    OpaqueCamera->RenderType = engine::CameraRenderType::Reflection;
    OpaqueCamera->FieldOfView = main->FieldOfView;
    OpaqueCamera->NearClipPlane = main->NearClipPlane;
    OpaqueCamera->FarClipPlane = main->FarClipPlane;
    OpaqueCamera->BackgroundColor = main->BackgroundColor;
    // Clears the single bit of the water's layer and leaves the others set: for a layer n, bit n
    // becomes 0.
    OpaqueCamera->CullingMask = ~(1 << HVN::HVN_Settings::Water::WaterLayer);
    // Sized to the screen at the time of this call. It must exist before Initialize, which
    // receives it as the pass's source.
    OpaqueCamera->TargetTexture = New<engine::RenderTexture>(engine::Screen::Width(), engine::Screen::Height(), true);
    OpaqueCamera->TargetTexture->Name = "Opaque";
    ColorCopy = New<HVN::HVN_CopyColor_CommandPass>();
    ColorCopy->Initialize(Sea, OpaqueCamera->TargetTexture);
    engine::RenderPipeline::CameraBegins().Add(ColorCopy, [this, main](engine::Camera& camera) {
        // Other cameras begin through the same event, so only the main one may go on; otherwise
        // the opaque camera's own rendering could call this again. The two null checks turn the
        // handler into a no-op once StopColorCopy has cleared the pass.
        if (&camera != main.Get() || !OpaqueCamera || !ColorCopy) {
            return;
        }
        // The order matters: the opaque view is drawn first, then the copy is recorded from it and
        // executed, all before the main camera draws the water that samples it.
        OpaqueCamera->Render();
        engine::CommandBuffer cmd("CopyColor");
        ColorCopy->Execute(camera, cmd);
        cmd.Execute();
    });
}

// Does nothing when no copy was started. The pass is released before the camera is destroyed, as
// it was initialised with that camera's target.
void SeaEffectsScene::StopColorCopy()
{
    if (ColorCopy) {
        ColorCopy->Release();
        ColorCopy = nullptr;
    }
    if (OpaqueCamera) {
        engine::Destroy(OpaqueCamera->GetNode());
    }
}

void SeaEffectsScene::DrawFrame()
{
    const engine::Ref<engine::Camera> camera = Camera->GetComponent<engine::Camera>();
    if (RunRipples) {
        Ripples->RenderWaves(*camera, 24, 8, 0.6f, 0);
    }
    // Needs StartShore to have finished; changing FoamQuality before that has no effect until
    // then.
    if (m_ShoreStarted) {
        Shore->UpdateLodLevels(Camera->Position(), FoamQuality, true, false);
    }
    if (RunHeights) {
        // Without a height map readback the buoy simply keeps its place.
        if (const base::Ref<HVN::HVN_FFT_ToHeightMap> heights = Sea->HeightMapReadback()) {
            // The table of the last cycle answers; the next one starts.
            heights->WaterInstance = Sea;
            const Vector3 at = Buoy->Position();
            // Only the height is replaced; x and z stay, so the buoy rises and sinks without
            // drifting.
            Buoy->SetPosition({at.x, heights->GetWaterSurfaceData(at).Position.y, at.z});
            heights->UpdateHeightData(64, 40, Sea->GetNode()->Position().y);
        }
    }
    if (RunFluids) {
        Fluids->RenderFluids(*camera, River->GetNode()->Position(), 48, 128, 1, 1, "River");
    }
    Draw();
}

} // namespace test
