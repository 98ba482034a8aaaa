/*
 * Holds the map that tells the water's shader which way the water flows over a square around this
 * node. The map exists in two forms: a texture loaded by ReadFlowMap, or a render target that
 * InitializeFlowMapEditorResources prepares for painting and fills from the loaded texture.
 * DrawOnFlowMap and RedrawFlowMap change that target through RunPass and do nothing before it
 * exists. Publish hands the map and its area to the water, taking the area from
 * _currentFlowmapData, which therefore has to be up to date first.
 */
#include "water/flow/HV_FlowMap.h"

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "water/data/HV_Extensions.h"
#include "water/render/WaterParameters.h"
#include "water/settings/HVN_Settings.h"
#include "water/settings/HVN_ShaderConstants.h"

namespace HVN {

using base::Ptr;
using engine::PropertyId;

namespace {

// The map's value for water at rest. GrayTexture holds the same in bytes, where 128 of 255 is
// about 0.502.
const base::Color kStill(0.5f, 0.5f, 0.5f, 0.5f);

struct Ids
{
    PropertyId MousePos{"_MousePos"};
    PropertyId Direction{"_Direction"};
    PropertyId Size{"_Size"};
    PropertyId BrushStrength{"_BrushStrength"};
    PropertyId IsErase{"isErase"};
    PropertyId UvScale{"_UvScale"};
    PropertyId FlowMapArea{"HV_FlowMapArea"};

    static const Ids& I()
    {
        static const Ids ids;
        return ids;
    }
};

} // namespace

void FlowMapData::RegisterType()
{
    engine::Reflect<FlowMapData>("FlowMapData")
        .Field("AreaSize", &FlowMapData::AreaSize)
        .Field("TextureSize", &FlowMapData::TextureSize);
}

HV_FlowMap::HV_FlowMap() = default;
HV_FlowMap::~HV_FlowMap() = default;

void HV_FlowMap::RegisterType()
{
    engine::Reflect<HV_FlowMap, engine::Component>("HV_FlowMap");
}

std::string HV_FlowMap::InstanceFolder(std::string_view guid)
{
    return HV_Extensions::GetInstanceFolder(HVN_Settings::DataPaths::FlowmapFolder, guid);
}

// Made on first use and again after Release. The reference is to the member itself, so it turns
// null when Release runs.
const Ptr<engine::Material>& HV_FlowMap::FlowMaterial()
{
    if (!_flowMaterial) {
        _flowMaterial = HVN_CoreUtils::CreateMaterial(HVN_ShaderConstants::ShaderNames::FlowMapShaderName);
    }
    return _flowMaterial;
}

void HV_FlowMap::Publish(const Ptr<engine::Texture>& texture) const
{
    WaterParameters::Textures(WaterInstance.Get(), {{HVN_ShaderConstants::FlowmapID::I().HV_FlowMapTex, texture}});
    // The water's shader finds the map over a square around this object; no area, no flow.
    const base::Vector3 centre = GetNode()->Position();
    const float area = _currentFlowmapData ? static_cast<float>(_currentFlowmapData->AreaSize) : 0.0f;
    WaterParameters::Vectors(WaterInstance.Get(), {{Ids::I().FlowMapArea, {centre.x, centre.z, area, 0}}});
}

const Ptr<engine::Texture2D>& HV_FlowMap::GrayTexture()
{
    if (!_grayTex) {
        _grayTex = New<engine::Texture2D>(2, 2);
        _grayTex->Fill(base::Color32(128, 128, 128, 255));
        _grayTex->Name = "FlowMapStill";
    }
    return _grayTex;
}

void HV_FlowMap::AllocateTarget(int size)
{
    // Has to be worked out before Alloc, which changes the very state it looks at. A target that
    // already has the right size is not cleared, so its painted flow survives.
    const bool fresh = !_flowmapRT.isInitialized || !_flowmapRT.rt || _flowmapRT.rt->Width() != size;
    _flowmapRT.Alloc(std::string(FlowmapTargetName), size, size, 0, engine::RenderTextureFormat::ARGBHalf);
    _flowmapRT.rt->Name = std::string(FlowmapTargetName);
    if (fresh) {
        // A target taken anew holds whatever the pool left in it; the map starts still.
        engine::Graphics::Clear(_flowmapRT.rt, false, kStill);
    }
}

void HV_FlowMap::InitializeFlowMapEditorResources(int size, int areaSize)
{
    // With a new size the painted map is kept by stretching it into the new target. The old target
    // may be released only after that copy.
    if (_flowmapRT.isInitialized && _flowmapRT.rt && _flowmapRT.rt->Width() != size) {
        const Ptr<engine::RenderTexture> old = _flowmapRT.rt;
        HVN_CoreUtils::TemporaryRenderTexture resized;
        resized.Alloc(std::string(FlowmapTargetName), size, size, 0, engine::RenderTextureFormat::ARGBHalf);
        resized.rt->Name = std::string(FlowmapTargetName);
        engine::Graphics::Blit(old, resized.rt);
        _flowmapRT.Release(true);
        _flowmapRT = resized;
    } else {
        AllocateTarget(size);
    }
    // The loaded map is drawn into the target once and then dropped; if it were kept, the next
    // call would paint it over the strokes made since.
    if (_flowMapTex2D) {
        engine::Graphics::Blit(_flowMapTex2D, _flowmapRT.rt);
        _flowMapTex2D = nullptr;
    }
    if (!_currentFlowmapData) {
        _currentFlowmapData = New<FlowMapData>();
    }
    // Set before Publish, which reads the area from here.
    _currentFlowmapData->AreaSize = areaSize;
    _currentFlowmapData->TextureSize = size;
    Publish(_flowmapRT.rt);
}

void HV_FlowMap::DrawOnFlowMap(base::Vector3 brushPosition, base::Vector3 direction, float circleRadius,
                               float brushStrength, bool isErase)
{
    if (!_currentFlowmapData || !_flowmapRT.rt) {
        return;
    }
    const auto a = static_cast<float>(_currentFlowmapData->AreaSize);
    if (direction.Magnitude() < 0.001f) {
        direction = base::Vector3::Zero;
    }
    const Ids& ids = Ids::I();
    engine::Material& material = *FlowMaterial();
    // The brush position is relative to the centre of the map. With an area of 200, x = 0 lands at
    // 0.5 and x = 50 at 0.75. Area and radius are divisors here and below, so neither may be zero.
    material.SetVector(ids.MousePos, {brushPosition.x / a + 0.5f, brushPosition.z / a + 0.5f, 0, 0});
    material.SetVector(ids.Direction, {direction.x, direction.z, 0, 0});
    // An inverse scale: a smaller brush gives a larger number. With an area of 200, a radius of 10
    // gives 15 and a radius of 20 gives 7.5.
    material.SetFloat(ids.Size, a / circleRadius * 0.75f);
    // A wider brush paints more weakly at each call: strength 0.6 gives 0.02 at radius 10 and 0.01
    // at radius 20.
    material.SetFloat(ids.BrushStrength, brushStrength / (circleRadius * 3));
    material.SetFloat(ids.IsErase, isErase ? 1.0f : 0.0f);
    RunPass(0);
}

void HV_FlowMap::RedrawFlowMap(int newAreaSize)
{
    if (!_currentFlowmapData || !_flowmapRT.rt) {
        return;
    }
    const int old = _currentFlowmapData->AreaSize;
    _currentFlowmapData->AreaSize = newAreaSize;
    // Growing the area from 200 to 400 gives a scale of 2. An old area of zero has no ratio, so
    // the scale stays 1.
    FlowMaterial()->SetFloat(Ids::I().UvScale,
                             old != 0 ? static_cast<float>(newAreaSize) / static_cast<float>(old) : 1.0f);
    RunPass(1);
}

// Runs one pass of the flow shader over the map by way of a temporary target, because the map
// cannot be source and destination at once. The callers make sure that the map exists; without a
// shader it stays as it is.
void HV_FlowMap::RunPass(int pass)
{
    if (!FlowMaterial()->GetShader()) {
        return;
    }
    const Ptr<engine::RenderTexture> temporary = engine::RenderTexture::GetTemporary(_flowmapRT.rt->Descriptor());
    temporary->Name = "_TempRT";
    // _flowMaterial can be used directly because the call to FlowMaterial above has created it.
    engine::Graphics::Blit(_flowmapRT.rt, temporary, _flowMaterial, pass);
    engine::Graphics::Blit(temporary, _flowmapRT.rt);
    engine::RenderTexture::ReleaseTemporary(temporary);
}

void HV_FlowMap::ClearFlowMap(const std::string& guid)
{
    const std::string folder = InstanceFolder(guid);
    if (!folder.empty()) {
        // The full file names with their endings are needed here, while saving and reading pass
        // the paths to HV_Extensions without them.
        File::Delete(Path::Combine(folder, HVN_Settings::DataPaths::FlowmapTexture) + ".gz");
        File::Delete(Path::Combine(folder, HVN_Settings::DataPaths::FlowmapData) + ".txt");
    }
    if (_flowmapRT.rt) {
        engine::Graphics::Clear(_flowmapRT.rt, false, kStill);
    }
    Publish(_flowmapRT.rt);
}

void HV_FlowMap::SaveFlowMap(int areaSize, const std::string& guid)
{
    // areaSize counts only while there is no data yet; otherwise the area already held is written.
    if (!_currentFlowmapData) {
        _currentFlowmapData = New<FlowMapData>();
        _currentFlowmapData->AreaSize = areaSize;
    }
    const std::string folder = InstanceFolder(guid);
    if (folder.empty()) {
        return;
    }
    HV_Extensions::SerializeToFile(Path::Combine(folder, HVN_Settings::DataPaths::FlowmapData),
                                   _currentFlowmapData.Get());
}

// Takes the id by value, since the coroutine still needs it after the caller has moved on. Missing
// data or an area of zero publishes the still map and returns false; data without a texture
// returns false without publishing.
engine::Task<bool> HV_FlowMap::ReadFlowMap(std::string guid)
{
    co_await engine::NextFrame();
    const std::string folder = InstanceFolder(guid);
    const Ptr<FlowMapData> data = folder.empty() ? nullptr
                                                 : co_await HV_Extensions::DeserializeFromFile<FlowMapData>(
                                                       Path::Combine(folder, HVN_Settings::DataPaths::FlowmapData));
    _loadedFlowmapData = data;
    if (!_loadedFlowmapData || _loadedFlowmapData->AreaSize == 0) {
        Publish(GrayTexture());
        co_return false;
    }
    // Must come before Publish below, which would otherwise send the area of the previous data
    // with the new texture.
    _currentFlowmapData = _loadedFlowmapData;
    const Ptr<engine::Texture2D> texture =
        co_await HV_Extensions::ReadTextureFromFileAsync(Path::Combine(folder, HVN_Settings::DataPaths::FlowmapTexture),
                                                         engine::FilterMode::Bilinear, engine::TextureWrap::Clamp);
    _flowMapTex2D = texture;
    if (!_flowMapTex2D) {
        co_return false;
    }
    Publish(_flowMapTex2D);
    co_return true;
}

void HV_FlowMap::Release()
{
    // Tested before the members are cleared, as they tell whether there was a map.
    // _currentFlowmapData is kept, so the area outlives a disable.
    if (_flowmapRT.rt || _flowMapTex2D) {
        // No area, no flow on the water.
        WaterParameters::Vectors(WaterInstance.Get(), {{Ids::I().FlowMapArea, {0, 0, 0, 0}}});
    }
    _flowmapRT.Release();
    _flowMaterial = nullptr;
    _flowMapTex2D = nullptr;
    _grayTex = nullptr;
}

void HV_FlowMap::OnDisable()
{
    Release();
}

} // namespace HVN
