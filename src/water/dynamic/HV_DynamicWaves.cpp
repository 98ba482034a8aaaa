/*
 * Simulates ripples on textures around the camera. Each RenderWaves call prepares its resources if
 * needed, moves the area, turns nearby interacting objects into small triangles, draws them into
 * the objects map, and then advances the simulation by one step into the oldest of three buffers.
 * The results go to the water's parameters and to the simulation's own material. The triangle mesh
 * and the point arrays share one capacity and must grow and reset together. Release returns
 * everything to a state from which the next RenderWaves call can rebuild.
 */
#include "water/dynamic/HV_DynamicWaves.h"

#include "base/random/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "water/buoyancy/HV_WaterDynamicScripts.h"
#include "water/data/HV_Extensions.h"
#include "water/dynamic/HV_InteractWithWater.h"
#include "water/render/WaterParameters.h"
#include "water/system/WaterSystem.h"

#include <algorithm>
#include <cmath>

namespace HVN {

using base::Ptr;
using base::Vector3;
using base::Vector4;
using engine::PropertyId;
using engine::RenderTexture;

namespace {

constexpr std::string_view kShaderName = "Hidden/Ovalith/HVN/DynamicWaves";
constexpr std::string_view keyword_UseRainEffect = "HV_USE_RAIN_EFFECT";

// Shader property ids, built together the first time I() is called and shared by all instances
// afterwards.
struct Ids
{
    PropertyId AreaSize{"HV_DynamicWavesAreaSize"};
    PropertyId WorldPos{"HV_DynamicWavesWorldPos"};
    PropertyId ObjectsMap{"HV_DynamicObjectsMap"};
    PropertyId Waves{"HV_DynamicWaves"};
    PropertyId WavesPrev{"HV_DynamicWavesPrev"};
    PropertyId Normal{"HV_DynamicWavesNormal"};
    PropertyId NormalPrev{"HV_DynamicWavesNormalPrev"};
    PropertyId RainThreshold{"HV_DynamicWavesRainThreshold"};
    PropertyId RainStrength{"HV_DynamicWavesRainStrength"};
    PropertyId PixelSpeed{"HV_InteractiveWavesPixelSpeed"};
    PropertyId PrevTex{"_PrevTex"};
    PropertyId AreaOffset{"HV_AreaOffset"};
    PropertyId LastAreaOffset{"HV_LastAreaOffset"};
    PropertyId InteractiveAreaSize{"HV_InteractiveWavesAreaSize"};

    static const Ids& I()
    {
        static const Ids ids;
        return ids;
    }
};

} // namespace

HV_DynamicWaves::HV_DynamicWaves()
{
    ResetDrawArrays();
}

HV_DynamicWaves::~HV_DynamicWaves() = default;

void HV_DynamicWaves::RegisterType()
{
    engine::Reflect<HV_DynamicWaves, engine::Component>("HV_DynamicWaves");
}

// Each buffer is a target, then the latest, then the previous, and is then overwritten. Buffer 2,
// for example, is written at position 0, read as latest at position 1 and as previous at position
// 2, and written again at the next 0. Any value other than 0 and 1 is treated as position 2.
HV_DynamicWaves::Rotation HV_DynamicWaves::RotationOf(int frameNumber)
{
    // The target is always the buffer written two steps ago: the step reads the last two states and overwrites the
    // oldest.
    switch (frameNumber) {
    case 0:
        return {2, 1, 0};
    case 1:
        return {0, 2, 1};
    default:
        return {1, 0, 2};
    }
}

// Brings the arrays back to the default capacity as well as to zero. That is the capacity
// RenderWaves gives a new grid, so this belongs with dropping the grid, as Release does.
void HV_DynamicWaves::ResetDrawArrays()
{
    const auto capacity = static_cast<std::size_t>(HV_WaterDynamicScripts::DefaultInteractWavesCapacity);
    drawPointsX.assign(capacity, 0);
    drawPointsY.assign(capacity, 0);
    drawPointsSize.assign(capacity, 0);
    drawPointsForce.assign(capacity, 0);
}

void HV_DynamicWaves::RenderWaves(const engine::Camera& currentCamera, int areaSize, int pixelsPerMeter,
                                  float propagationSpeed, float rainStrength)
{
    // The cap lowers the density, not the area: 60 metres at 40 pixels each would be 2400 texels,
    // so 2048 are used, about 34 per metre.
    const int texSize = std::min(areaSize * pixelsPerMeter, MaxTextureSize);
    // The last size is 0 at first and after Release, so the first positive size allocates the
    // buffers that the end of this method dereferences. A later change of size allocates them anew
    // and clears the ripples.
    if (texSize != lastWidth || texSize != lastHeight) {
        InitializeTextures(texSize, texSize);
    }
    if (!GridVBO) {
        CreateGrid(HV_WaterDynamicScripts::DefaultInteractWavesCapacity);
    }
    if (!dynamicWavesMaterial) {
        dynamicWavesMaterial = HVN_CoreUtils::CreateMaterial(kShaderName);
    }

    // The call sets `endIdx`, and only the entries before it are read. The search is centred on
    // the position from the step before, as the new one is worked out below.
    int endIdx = 0;
    const auto& near =
        HV_WaterDynamicScripts::GetInteractScriptsInArea(InteractPos, static_cast<float>(areaSize), endIdx);

    const float waterLevel = GetNode()->Position().y;
    const Vector3 centre =
        HV_Extensions::GetRelativeToCameraAreaPos(currentCamera, static_cast<float>(areaSize), waterLevel);
    // Shifts the centre on the horizontal plane by 5 / texSize metres, in a direction that changes
    // with time and a random factor. At 512 texels that is just under 0.01 metres.
    const float angle = HV_Extensions::TotalTime() * static_cast<float>(base::Random::Range(20, 60));
    const float jitter = 5.0f / static_cast<float>(std::max(texSize, 1));
    InteractPos = centre + Vector3(std::sin(angle) * jitter, 0, std::cos(angle) * jitter);

    for (int i = 0; i < endIdx; ++i) {
        HV_InteractWithWater* script = near[static_cast<std::size_t>(i)].Get();
        if (script == nullptr) {
            continue;
        }
        // Measured again against the height of this step's area. The contact point and the force
        // are those of the script's last Update. An object out of reach gets size 0 and still
        // takes a slot, but its triangle has no area.
        script->sizeRelativeToHeight =
            HV_InteractWithWater::SizeRelativeToHeight(script->Size, script->transformPointPos.y, InteractPos.y);
        AddForcePoint(script->GetNode()->Position() + script->Offset, script->sizeRelativeToHeight, script->force,
                      areaSize);
    }
    // Must come after the last AddForcePoint and before DrawObjectsMap: it moves the collected
    // points into the mesh and empties the list.
    UpdateGrid(areaSize);

    const Ids& ids = Ids::I();
    const auto area = static_cast<float>(areaSize);
    const Ptr<engine::Texture> objectsMap = dynamicObjectsRT.rt;
    WaterParameters::Floats(WaterInstance.Get(), {{ids.AreaSize, area}});
    WaterParameters::Vectors(WaterInstance.Get(), {{ids.WorldPos, Vector4(InteractPos)}});
    WaterParameters::Textures(WaterInstance.Get(), {{ids.ObjectsMap, objectsMap}});
    // The same values again for the simulation's own material, with which the passes below are
    // drawn; the ones above go to the water instance.
    dynamicWavesMaterial->SetFloat(ids.AreaSize, area);
    dynamicWavesMaterial->SetVector(ids.WorldPos, Vector4(InteractPos));
    dynamicWavesMaterial->SetTexture(ids.ObjectsMap, objectsMap);

    if (rainStrength > 0.001f) {
        // More rain lowers the threshold, from almost 1 down to about 0.9992 at full rain. The
        // strength rises with the fifth power and so stays low for long: rain of 0.5 gives 0.05 +
        // 0.2 * 0.03125 = 0.05625, and rain of 1 gives 0.25.
        const float rain = std::clamp(rainStrength, 0.0f, 1.0f);
        dynamicWavesMaterial->SetFloat(ids.RainThreshold, 0.9999999f - 0.0007998943f * rain);
        dynamicWavesMaterial->SetFloat(ids.RainStrength,
                                       0.05f + 0.2f * std::clamp(std::pow(rainStrength, 5.0f), 0.0f, 1.0f));
        dynamicWavesMaterial->EnableKeyword(keyword_UseRainEffect);
    } else {
        dynamicWavesMaterial->DisableKeyword(keyword_UseRainEffect);
    }

    // Drawn before the simulation step, whose material has this map bound.
    DrawObjectsMap();

    // Movement as a fraction of the area: 2 metres in an area of 40 give 0.05. It has to be taken
    // before `lastInteractPos` is overwritten below.
    const Vector3 offset = (InteractPos - lastInteractPos) / area;
    UpdateDynamicWavesLod((*wavesData)[0], (*wavesData)[1], (*wavesData)[2], areaSize, propagationSpeed, offset);
    lastInteractOffset = offset;
    lastInteractPos = InteractPos;
}

// Queues one disturbance for UpdateGrid. InteractPos must already be this step's centre, as the
// stored coordinates are relative to it.
void HV_DynamicWaves::AddForcePoint(Vector3 position, float size, float force, int areaSize)
{
    // All four arrays and the grid grow to the same count, because UpdateGrid writes three
    // vertices for each point. Rebuilding the mesh in the middle of a step loses nothing, as the
    // points gathered so far are held in the arrays.
    if (currentDrawIdx >= static_cast<int>(drawPointsX.size())) {
        const auto grown = static_cast<std::size_t>(static_cast<double>(drawPointsX.size()) * 1.5);
        drawPointsX.resize(grown);
        drawPointsY.resize(grown);
        drawPointsSize.resize(grown);
        drawPointsForce.resize(grown);
        CreateGrid(static_cast<int>(grown));
    }
    const float half = static_cast<float>(areaSize) / 2;
    const auto index = static_cast<std::size_t>(currentDrawIdx);
    // Maps the area to 0..1, with its centre at 0.5. In an area of 40 metres, an object 10 metres
    // along x from the centre lands at 10 / 20 * 0.5 + 0.5 = 0.75. Points outside the area are not
    // dropped; they fall outside 0..1.
    drawPointsX[index] = (position.x - InteractPos.x) / half * 0.5f + 0.5f;
    drawPointsY[index] = (position.z - InteractPos.z) / half * 0.5f + 0.5f;
    drawPointsSize[index] = size;
    drawPointsForce[index] = force;
    ++currentDrawIdx;
}

// Builds one separate triangle for each possible point. The positions along the diagonal are only
// placeholders, which UpdateGrid replaces before the mesh is drawn; the corner coordinates and the
// indices stay as set here.
void HV_DynamicWaves::CreateGrid(int count)
{
    const auto n = static_cast<std::size_t>(count);
    vertices.assign(n * 3, Vector3::Zero);
    uv.assign(n * 3, base::Vector2());
    forces.assign(n * 3, base::Vector2());
    triangles.resize(n * 3);
    const float step = 1.0f / static_cast<float>(count);
    for (std::size_t i = 0; i < n * 3; i += 3) {
        const float a = static_cast<float>(i) / static_cast<float>(n * 3);
        vertices[i] = {a, a, 0};
        vertices[i + 1] = {a + step, a, 0};
        vertices[i + 2] = {a, a + step, 0};
        // The barycentric corners (1, 0, 0), (0, 1, 0) and (0, 0, 1); the third is what the first two leave.
        uv[i] = {1, 0};
        uv[i + 1] = {0, 1};
        uv[i + 2] = {0, 0};
    }
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // No vertex is shared between triangles, so each can be moved and given its force on its
        // own.
        triangles[i] = static_cast<std::uint32_t>(i);
    }
    GridVBO = New<engine::Mesh>();
    GridVBO->Name = "DynamicWavesGrid";
    GridVBO->SetVertices(vertices);
    GridVBO->SetUvs(0, uv);
    GridVBO->SetUvs(1, forces);
    GridVBO->SetTriangles(triangles);
    // Fixed bounds around the middle of the 0..1 square, so they need no update when UpdateGrid
    // moves the vertices.
    GridVBO->SetLocalBounds({Vector3(0.5f, 0.5f, 0), Vector3(2, 2, 2)});
}

// Turns each queued point into an equilateral triangle centred on it, and uploads the whole mesh
// whatever the number of points.
void HV_DynamicWaves::UpdateGrid(int areaSize)
{
    const auto count = static_cast<std::size_t>(currentDrawIdx);
    for (std::size_t k = 0; k < count; ++k) {
        const float x = drawPointsX[k];
        const float y = drawPointsY[k];
        // The side of the triangle in area units, twice the object's share of the area. A size of
        // 1 metre in 40 gives 0.05, so a point at (0.5, 0.5) spans x from 0.475 to 0.525 and y
        // from about 0.486 to 0.529.
        const float s = drawPointsSize[k] * 2 / static_cast<float>(areaSize);
        vertices[k * 3] = {x - s / 2, y - s * 0.28867513f, 0};
        vertices[k * 3 + 1] = {x, y + s * 0.57735026f, 0};
        vertices[k * 3 + 2] = {x + s / 2, y - s * 0.28867513f, 0};
        // All three corners carry the same force, so it is constant across the triangle.
        const base::Vector2 force(drawPointsForce[k], drawPointsForce[k]);
        forces[k * 3] = forces[k * 3 + 1] = forces[k * 3 + 2] = force;
    }
    // The triangles after the last point collapse to the origin.
    std::fill(vertices.begin() + static_cast<std::ptrdiff_t>(count * 3), vertices.end(), Vector3::Zero);
    GridVBO->SetVertices(vertices);
    GridVBO->SetUvs(1, forces);
    // The points are used up; the next step fills the arrays from the start again.
    currentDrawIdx = 0;
}

// Without a map, a material or a shader nothing is drawn, yet RenderWaves carries on with the
// step.
void HV_DynamicWaves::DrawObjectsMap()
{
    if (!dynamicObjectsRT.rt || !dynamicWavesMaterial || !dynamicWavesMaterial->GetShader()) {
        return;
    }
    const Ptr<RenderTexture> map = dynamicObjectsRT.rt;
    engine::Graphics::DrawMeshNow(GridVBO, dynamicWavesMaterial, 0, std::span(&map, 1), nullptr,
                                  base::Color(0, 0, 0, 1));
}

// Advances the simulation by one step and publishes the result. The three buffers must be passed
// in the same order every time, since the rotation picks them by index.
void HV_DynamicWaves::UpdateDynamicWavesLod(WavesData& data1, WavesData& data2, WavesData& data3, int areaSize,
                                            float pixelSpeed, Vector3 offset)
{
    const int f = frameNumber;
    // Moves on even if there is no shader to draw with, so the roles of the buffers change on
    // every call.
    frameNumber = f == 2 ? 0 : f + 1;
    std::array<WavesData*, 3> buffers{&data1, &data2, &data3};
    const Rotation rotation = RotationOf(f);
    WavesData& target = *buffers[static_cast<std::size_t>(rotation.Target)];
    const WavesData& latest = *buffers[static_cast<std::size_t>(rotation.Latest)];
    const WavesData& previous = *buffers[static_cast<std::size_t>(rotation.Previous)];

    const Ids& ids = Ids::I();
    // Kept with the buffer, because the next step needs it when this buffer has become the latest.
    target.WorldOffset = offset;
    dynamicWavesMaterial->SetFloat(ids.PixelSpeed, pixelSpeed);
    dynamicWavesMaterial->SetTexture(ids.PrevTex, previous.DataRT.rt);
    dynamicWavesMaterial->SetVector(ids.AreaOffset, Vector4(offset));
    // The previous buffer is two moves behind, so both are added: if the area moved by 0.01 in the
    // last step and by 0.02 in this one, that buffer is off by 0.03.
    dynamicWavesMaterial->SetVector(ids.LastAreaOffset, Vector4(offset + latest.WorldOffset));

    if (dynamicWavesMaterial->GetShader()) {
        // One draw fills the height and the normal of the target together. It reads the other two
        // buffers, so the target is never its own input.
        engine::Graphics::Blit(latest.DataRT.rt, target.MRT, target.DataRT.rt, dynamicWavesMaterial, 1);
    }

    const auto area = static_cast<float>(areaSize);
    // The water gets the buffer just written as the current state and the latest one as the state
    // before it.
    WaterParameters::Textures(WaterInstance.Get(), {{ids.Waves, target.DataRT.rt},
                                                    {ids.WavesPrev, latest.DataRT.rt},
                                                    {ids.Normal, target.NormalRT.rt},
                                                    {ids.NormalPrev, latest.NormalRT.rt}});
    WaterParameters::Floats(WaterInstance.Get(), {{ids.AreaSize, area}});
    dynamicWavesMaterial->SetFloat(ids.InteractiveAreaSize, area);
    // Set after the draw. While the rotation runs, the draw therefore still sees last step's pair,
    // which are this step's latest and previous buffers and not its target.
    dynamicWavesMaterial->SetTexture(ids.Waves, target.DataRT.rt);
    dynamicWavesMaterial->SetTexture(ids.WavesPrev, latest.DataRT.rt);
    dynamicWavesMaterial->SetTexture(ids.Normal, target.NormalRT.rt);
    dynamicWavesMaterial->SetTexture(ids.NormalPrev, latest.NormalRT.rt);
    dynamicWavesMaterial->SetFloat(ids.AreaSize, area);
}

// Allocates the three simulation buffers and the objects map at one size. The rotation position is
// left alone: all three buffers are cleared, so the simulation can go on from any of them.
void HV_DynamicWaves::InitializeTextures(int width, int height)
{
    if (!wavesData) {
        wavesData.emplace();
    }
    for (int i = 0; i < 3; ++i) {
        WavesData& data = (*wavesData)[static_cast<std::size_t>(i)];
        data.DataRT.Alloc("dynamicWavesDataRT", width, height, 0, engine::RenderTextureFormat::RFloat);
        data.NormalRT.Alloc("dynamicWavesNormalRT", width, height, 0, engine::RenderTextureFormat::RGHalf);
        data.DataRT.rt->Name = "dynamicWavesDataRT" + std::to_string(i + 1);
        data.NormalRT.rt->Name = "dynamicWavesNormalRT" + std::to_string(i + 1);
        // A new target holds whatever the pool left in it: the simulation starts from calm water.
        engine::Graphics::Clear(data.DataRT.rt, false, base::Color(0, 0, 0, 0));
        engine::Graphics::Clear(data.NormalRT.rt, false, base::Color(0, 0, 0, 0));
        // Refreshed after each allocation, as it refers to the textures themselves and the old
        // ones may be gone.
        data.MRT = {data.DataRT.rt, data.NormalRT.rt};
        data.ID = i + 1;
    }
    dynamicObjectsRT.Alloc("dynamicObjectsRT", width, height, 0, engine::RenderTextureFormat::RHalf);
    dynamicObjectsRT.rt->Name = "dynamicObjectsRT";
    lastWidth = width;
    lastHeight = height;
}

// Can be called repeatedly, and before anything was allocated: the water's parameter is touched
// only if a size is recorded.
void HV_DynamicWaves::Release()
{
    if (lastWidth != 0) {
        // No area, no ripples: the water's shader leaves them out again.
        WaterParameters::Floats(WaterInstance.Get(), {{Ids::I().AreaSize, 0.0f}});
    }
    if (wavesData) {
        for (WavesData& data : *wavesData) {
            data.DataRT.Release();
            data.NormalRT.Release();
            data.WorldOffset = Vector3::Zero;
        }
    }
    dynamicWavesMaterial = nullptr;
    GridVBO = nullptr;
    dynamicObjectsRT.Release();
    // A recorded size of 0 makes the next RenderWaves call allocate the textures again.
    lastWidth = lastHeight = 0;
    currentDrawIdx = 0;
    ResetDrawArrays();
}

// A disabled component keeps no textures, mesh or material; they come back with the next
// RenderWaves call.
void HV_DynamicWaves::OnDisable()
{
    Release();
}

} // namespace HVN
