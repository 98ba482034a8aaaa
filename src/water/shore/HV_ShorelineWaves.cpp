/*
 * Bakes shoreline waves into textures and, at run time, places particle foam on the waves and
 * hands the maps to the water's shader parameters. Both paths start at GetShorelineData, which
 * reads one record and keeps it until Release. Baking draws quads into render targets, which then
 * take precedence over the maps read from files. RenderShorelineWavesWithFoam creates the foam
 * materials before it loads resources, since loading fills those materials, and then keeps one
 * foam object per wave id. UpdateLodLevels picks the level each foam object shows. The loading
 * methods are coroutines, so the state flags decide what a second call finds.
 */
#include "water/shore/HV_ShorelineWaves.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/math/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/tasks/Wait.h"
#include "water/render/WaterParameters.h"
#include "water/settings/HVN_Settings.h"
#include "water/settings/HVN_ShaderConstants.h"
#include "water/shore/DataQuadsMesh.h"
#include "water/system/WaterSystem.h"

#include <algorithm>
#include <cmath>

namespace HVN {

using base::Ptr;
using base::Ref;
using base::Vector3;
using base::Vector4;
using engine::FilterMode;
using engine::PropertyId;
using engine::TextureWrap;

namespace {

constexpr std::string_view kWavePositionShader = "Hidden/Ovalith/HVN/ShorelineWavePosition";
constexpr std::string_view kFirstWaveMap = "HV_Shoreline1_UV_Angle_Alpha";
constexpr std::string_view kDepthTexture = "HV_Shoreline_Depth";
constexpr std::string_view kDepthData = "HV_Shoreline_DepthData";
// Near plane, far plane and the distance between them: -2, 100 and 102. The depth camera is set up
// with the same two planes, so the image and these values must change together, and a depth image
// already saved keeps the planes it was taken with.
const Vector4 kNearFarDistance{HV_ShorelineWaves::nearPlaneDepth, HV_ShorelineWaves::farPlaneDepth,
                               HV_ShorelineWaves::farPlaneDepth - HV_ShorelineWaves::nearPlaneDepth, 0};

struct Ids
{
    PropertyId AreaPos{"HV_ShorelineAreaPos"};
    PropertyId AreaSize{"HV_ShorelineAreaSize"};
    PropertyId DepthTex{"HV_ShorelineDepthTex"};
    PropertyId DepthOrthoSize{"HV_ShorelineDepthOrthoSize"};
    PropertyId DepthNearFar{"HV_ShorelineDepth_Near_Far_Dist"};
    PropertyId WaveDisplacement{"HV_ShorelineWaveDisplacement"};
    PropertyId WaveNormal{"HV_ShorelineWaveNormal"};
    PropertyId VatPosition{"HV_VAT_Position"};
    PropertyId VatRangeLookup{"HV_VAT_RangeLookup"};
    PropertyId VatOffset{"HV_VAT_Offset"};
    PropertyId WavesMapSize{"HV_WavesMapSize"};
    PropertyId WaveTimeOffset{"HV_WaveTimeOffset"};
    PropertyId SizeAdditiveScale{"HV_SizeAdditiveScale"};

    // Built on first use and shared by every instance, so the names are resolved once and not on
    // each upload.
    static const Ids& I()
    {
        static const Ids ids;
        return ids;
    }
};

/// The target's texture while it holds one, else the image read from its file.
Ptr<engine::Texture> Preferred(const HVN_CoreUtils::TemporaryRenderTexture& target, const Ptr<engine::Texture2D>& read)
{
    // A bake held in memory wins over the file, so its result shows before it is saved. With
    // neither a target nor a file image the result is null.
    if (target.rt && target.isInitialized) {
        return target.rt;
    }
    return read;
}

// A plain function and not a coroutine: folder and name are used before it returns, so the
// references need not outlive the call.
engine::Task<Ptr<engine::Texture2D>> ReadTexture(const std::string& folder, std::string_view name, FilterMode filter,
                                                 TextureWrap wrap)
{
    return HV_Extensions::ReadTextureFromFileAsync(Path::Combine(folder, name), filter, wrap);
}

/// A texture field and the read that fills it once it ends.
using PendingTexture = std::pair<Ptr<engine::Texture2D>*, engine::Task<Ptr<engine::Texture2D>>>;

} // namespace

HV_ShorelineWaves::HV_ShorelineWaves()
{
    // Resolves the shader property names at construction, ahead of the first bake or frame that
    // needs them.
    Ids::I();
}

HV_ShorelineWaves::~HV_ShorelineWaves() = default;

void HV_ShorelineWaves::RegisterType()
{
    engine::Reflect<HV_ShorelineWaves, engine::Component>("HV_ShorelineWaves");
}

std::string HV_ShorelineWaves::InstanceFolder(std::string_view guid)
{
    return HV_Extensions::GetInstanceFolder(ShorelineFolder, guid);
}

std::string HV_ShorelineWaves::SharedFolder()
{
    const std::string root = HV_Extensions::GetPathToStreamingAssetsFolder();
    // An empty root stays empty. Combining it with the folder name would give a relative path that
    // the emptiness test in InitializeShorelineResources could not tell from a real one.
    return root.empty() ? "" : Path::Combine(root, ShorelineFolder);
}

int HV_ShorelineWaves::WaveMapSize(int areaSize)
{
    // Two texels per unit until the cap: an area of 1000 gives 2000, an area of 3000 gives 4096
    // and not 6000.
    return std::min(2 * areaSize, 4096);
}

float HV_ShorelineWaves::HeightFactor(float scaleY, float defaultScaleY)
{
    float h = scaleY / defaultScaleY;
    if (h < 1) {
        // Waves lower than the reference shrink faster than in proportion: h = 0.5 becomes 0.5 *
        // (0.25 + 0.375) = 0.3125. At h = 1 the bracket is 1, so the curve meets the unchanged
        // branch without a jump.
        h = h * (0.25f + 0.75f * std::clamp(h, 0.0f, 1.0f));
    }
    return h;
}

int HV_ShorelineWaves::LodLevelFor(float distance, int qualityLevel)
{
    // A level outside the eight would have no object to show.
    qualityLevel = std::clamp(qualityLevel, 0, 7);
    // Qualities 0 to 2 have their own distances. From 3 upwards there is no table and one limit of
    // 100 serves every level, so the foam stays at its quality level up to 100 and drops straight
    // to level 7 beyond it.
    const std::array<float, 8>* table = qualityLevel == 0   ? &LodDistances_High
                                        : qualityLevel == 1 ? &LodDistances_Medium
                                        : qualityLevel == 2 ? &LodDistances_Low
                                                            : nullptr;
    int level = qualityLevel;
    // The last limit exceeded wins, which relies on the tables rising. Quality 0 at distance 45
    // passes 40 and 43 but not 46, giving level 1. Starting at qualityLevel keeps finer levels out
    // of reach: quality 1 at distance 5 exceeds nothing and stays at 1.
    for (int i = qualityLevel; i < 8; ++i) {
        const float limit = table != nullptr ? (*table)[static_cast<std::size_t>(i)] : 100.0f;
        if (distance > limit) {
            level = i;
        }
    }
    return level;
}

engine::Task<ShorelineData> HV_ShorelineWaves::GetShorelineData(std::string GUID)
{
    // Any status but NonInitialized answers from memory, whatever GUID is passed: the record
    // belongs to the first identifier asked for until Release resets the status. A failed load is
    // therefore not tried again before that.
    if (_statushorelineDataLoadStatus != AsyncInitializingStatusEnum::NonInitialized) {
        co_return _shorelineData.value_or(ShorelineData{});
    }
    // Set before the first suspension, so a call that arrives during the read does not start a
    // second one. Such a call gets an empty record.
    _statushorelineDataLoadStatus = AsyncInitializingStatusEnum::StartedInitialize;
    const std::string folder = InstanceFolder(GUID);
    if (folder.empty() || !Directory::Exists(folder)) {
        _statushorelineDataLoadStatus = AsyncInitializingStatusEnum::Failed;
        _shorelineData = ShorelineData{};
        co_return *_shorelineData;
    }
    // Read on the thread pool, so that a frame does not wait for the disk; the task ends in a later frame.
    const std::optional<std::string> text = co_await engine::RunOnThreadPool(
        [file = Path::Combine(folder, ShorelineDataFile) + ".txt"] { return File::TryReadText(file); });
    // Stays empty both when the file could not be read and when its text could not be parsed, so
    // the two cases share the failure branch below.
    std::optional<ShorelineData> read;
    if (text) {
        try {
            read = ShorelineData::FromJson(*text);
        } catch (const std::exception& error) {
            LogInfo("Error Deserialize From File " + std::string(ShorelineDataFile) + "\n" + error.what());
        }
    }
    if (!read) {
        _statushorelineDataLoadStatus = AsyncInitializingStatusEnum::Failed;
        _shorelineData = ShorelineData{};
    } else {
        _shorelineData = std::move(read);
        _statushorelineDataLoadStatus = AsyncInitializingStatusEnum::Initialized;
    }
    co_return *_shorelineData;
}

engine::Task<> HV_ShorelineWaves::BakeWavesToTexture(int areaSize, Vector3 shorelineAreaPos,
                                                     float curvedSurfacesQualityScale, Vector3 waterPos,
                                                     std::string GUID)
{
    const ShorelineData data = co_await GetShorelineData(GUID);
    // Covers a load that failed or is still running as well as a shore without waves. Earlier maps
    // and parameters are left as they were.
    if (data.ShorelineWaves.empty()) {
        co_return;
    }
    if (!isInitializedEditorResources) {
        InitializeEditorResources();
    }
    for (Ptr<engine::Mesh>* mesh : {&tempMesh1, &tempMesh2}) {
        if (!*mesh) {
            *mesh = New<engine::Mesh>();
        }
    }
    // The builders are new for each bake and start with empty arrays, while the two meshes are
    // kept and refilled.
    DataQuadsMesh even(tempMesh1);
    DataQuadsMesh odd(tempMesh2);

    const int size = WaveMapSize(areaSize);
    // World units per texel: 100 / 200 = 0.5, or 3000 / 4096, about 0.73, once the cap applies.
    // With 0.5, a position of 3.3 is 6.6 texels, rounds to 7 and lands on 3.5. The area must be
    // positive, as zero would divide zero by zero.
    const float a = static_cast<float>(areaSize) / static_cast<float>(size);
    // Positions and sizes snap to whole texels, halves to the even one.
    const auto snap = [a](float value) { return a * std::nearbyint(value / a); };
    for (const ShorelineWaveInfo& wave : data.ShorelineWaves) {
        const float sx = snap(wave.ScaleX);
        const float sz = snap(wave.ScaleZ);
        // The turn of 270 degrees about X lays the quad, built in its XY plane, flat on the
        // ground. That is why the wave's ScaleZ is passed below as the quad's Y scale.
        const base::Quaternion rotation = base::Quaternion::Euler(270, 0, wave.EulerRotation);
        const float h = HeightFactor(wave.ScaleY, wave.DefaultScaleY);
        // A wave narrower than half a texel keeps its whole border.
        const auto border = [a](float scaled) { return scaled != 0 ? 1 - (scaled - a) / scaled : 1.0f; };
        const base::Vector2 uv2(border(a * sx), border(a * sz));
        // fmod keeps the sign of its input, so negative angles need the full turn added: -450
        // becomes -90, then 270, and is stored as 0.75. The stored fraction is meant to start at 0
        // and stay below 1.
        float yaw = std::fmod(wave.EulerRotation, 360.0f);
        if (yaw < 0) {
            yaw += 360;
        }
        // Testing against 0 and not 1 also sends negative odd ids to the odd builder, since their
        // remainder is -1.
        DataQuadsMesh& builder = wave.ID % 2 == 0 ? even : odd;
        builder.WriteDataQuad({snap(wave.PositionX), 0, snap(wave.PositionZ)}, rotation, {sx, sz, 0}, uv2,
                              {h, wave.TimeOffset}, {yaw / 360, 0});
    }
    // Both are applied even if one received no quads: Apply clears the reused mesh, which would
    // otherwise still hold the waves of the previous bake.
    even.Apply();
    odd.Apply();
    // Has to come before the draws, which take the render textures out of these targets.
    InitializeEditorTextures(size);

    const Ids& ids = Ids::I();
    waveMaterial->SetVector(ids.AreaPos, Vector4(shorelineAreaPos));
    waveMaterial->SetFloat(ids.AreaSize, static_cast<float>(areaSize));
    // Without a shader the draws are skipped, but the depth image and the parameters below are
    // still produced.
    if (waveMaterial->GetShader()) {
        const std::array<Ptr<engine::RenderTexture>, 2> first{wavesRT1.rt, wavesDataRT1.rt};
        const std::array<Ptr<engine::RenderTexture>, 2> second{wavesRT2.rt, wavesDataRT2.rt};
        engine::Graphics::DrawMeshNow(tempMesh1, waveMaterial, 0, first, wavesRT1.rt, base::Color(0, 0, 0, 0));
        engine::Graphics::DrawMeshNow(tempMesh2, waveMaterial, 0, second, wavesRT2.rt, base::Color(0, 0, 0, 0));
    }

    // The quality factor scales the side of the wave maps, under the same cap: 0.5 on 2000 gives
    // 1000, and 2 on 4096 gives 4096 and not 8192.
    const int depthSize = std::min(static_cast<int>(curvedSurfacesQualityScale * static_cast<float>(size)), 4096);
    // Centred on the shore area, but at the height of this component's node.
    const Vector3 depthPosition(shorelineAreaPos.x, GetNode()->Position().y, shorelineAreaPos.z);
    HV_WaterOrthoDepth::RenderDepth(*depthCam, depthRT, depthPosition, areaSize, depthSize);
    if (!depthParams) {
        depthParams = New<OrthoDepthParams>();
    }
    depthParams->SetData(areaSize, waterPos);
    UpdateShaderParameters();
}

// Run by the first bake and again after the flag is cleared. The depth camera hangs below this
// component's node, and its own node is remembered so that ReleaseEditorResources can destroy it.
void HV_ShorelineWaves::InitializeEditorResources()
{
    waveMaterial = HVN_CoreUtils::CreateMaterial(kWavePositionShader);
    depthCam = HV_WaterOrthoDepth::InitializeDepthCamera(nearPlaneDepth, farPlaneDepth, GetNode());
    depthCamGO = depthCam->GetNode();
    isInitializedEditorResources = true;
}

void HV_ShorelineWaves::InitializeEditorTextures(int size)
{
    const auto format = engine::RenderTextureFormat::ARGBHalf;
    wavesRT1.Alloc("waves1_rt", size, size, 0, format);
    wavesRT2.Alloc("waves2_rt", size, size, 0, format);
    wavesDataRT1.Alloc("wavesData1_rt", size, size, 0, format);
    wavesDataRT2.Alloc("wavesData2_rt", size, size, 0, format);
    wavesRT1.rt->Name = "waves1_rt";
    wavesRT2.rt->Name = "waves2_rt";
    wavesDataRT1.rt->Name = "wavesData1_rt";
    wavesDataRT2.rt->Name = "wavesData2_rt";
}

void HV_ShorelineWaves::InitializeMaterials()
{
    for (auto [material, shader] :
         {std::pair(&foamMaterial, HVN_ShaderConstants::ShaderNames::ShorelineFoamParticles_shaderName),
          std::pair(&foamShadowMaterial, HVN_ShaderConstants::ShaderNames::ShorelineFoamParticlesShadow_shaderName)}) {
        // Each material is registered with the water only when it is created, so repeated calls do
        // not register it twice.
        if (!*material) {
            *material = HVN_CoreUtils::CreateMaterial(shader);
            if (WaterInstance) {
                WaterInstance->AddMaterialToWaterRendering(*material);
            }
        }
    }
}

engine::Task<> HV_ShorelineWaves::InitialiseShorelineEditorResources(std::string GUID)
{
    co_await InitializeShorelineResources(GUID);
}

engine::Task<> HV_ShorelineWaves::InitializeShorelineResources(std::string GUID)
{
    // Everything below runs in a later frame, so a caller that does not await this finds nothing
    // loaded yet.
    co_await engine::NextFrame();
    const std::string shared = SharedFolder();
    const struct
    {
        Ptr<engine::Texture2D>* Field;
        std::string_view Name;
        FilterMode Filter;
    } sharedTextures[] = {
        {&shorelineWaveDisplacementTex, "Shoreline_Pos_14x15", FilterMode::Bilinear},
        {&shorelineWaveNormalTex, "Shoreline_Norm_14x15", FilterMode::Bilinear},
        {&VAT_Position, "VAT_Position", FilterMode::Point},
        {&VAT_RangeLookup, "VAT_RangeLookup", FilterMode::Point},
        {&VAT_Offset, "BeachWaveParticlesOffset", FilterMode::Bilinear},
    };
    // The reads run side by side on the thread pool; each field is filled as its read ends.
    std::vector<PendingTexture> reads;
    for (const auto& texture : sharedTextures) {
        // Fields already filled are skipped, which makes a repeated call cheap. A texture whose
        // read gave null is tried again next time.
        if (!*texture.Field && !shared.empty()) {
            reads.emplace_back(texture.Field, ReadTexture(shared, texture.Name, texture.Filter, TextureWrap::Repeat));
        }
    }
    for (auto& [field, read] : reads) {
        *field = co_await read;
    }
    // The first mesh stands for all eight: the loop fills them without suspending, so no other
    // code sees a part of the set.
    if (!VAT_Meshes[0]) {
        for (int level = 0; level < 8; ++level) {
            VAT_Meshes[static_cast<std::size_t>(level)] =
                CreateVATMesh(VATMeshMaxParticlesCount, {14, 4.5f, 16}, level);
        }
    }
    const Ids& ids = Ids::I();
    for (const Ptr<engine::Material>& material : {foamMaterial, foamShadowMaterial}) {
        if (material) {
            material->SetTexture(ids.VatPosition, VAT_Position);
            material->SetTexture(ids.VatRangeLookup, VAT_RangeLookup);
            material->SetTexture(ids.VatOffset, VAT_Offset);
        }
    }
    // The materials come from InitializeMaterials, so without an earlier call to it the flag stays
    // false and RenderShorelineWavesWithFoam loads again. It is set before the baked maps are
    // looked for, because foam can be built without them.
    if (foamMaterial && foamShadowMaterial && VAT_Meshes[0] && VAT_Position) {
        isInitializedShorelineResources = true;
    }

    const std::string folder = InstanceFolder(GUID);
    // The first wave map stands for the whole baked set. Without its file none of the maps is
    // read, and depthParams keeps what it had.
    if (folder.empty() || !File::Exists(Path::Combine(folder, kFirstWaveMap) + ".gz")) {
        co_return;
    }
    const struct
    {
        Ptr<engine::Texture2D>* Field;
        std::string_view Name;
        FilterMode Filter;
    } maps[] = {
        {&waves_tex1, kFirstWaveMap, FilterMode::Bilinear},
        {&waves_tex2, "HV_Shoreline2_UV_Angle_Alpha", FilterMode::Bilinear},
        {&wavesData1_tex, "HV_BakedWaves1_TimeOffset_Scale", FilterMode::Point},
        {&wavesData2_tex, "HV_BakedWaves2_TimeOffset_Scale", FilterMode::Point},
    };
    std::vector<PendingTexture> mapReads;
    for (const auto& map : maps) {
        if (!*map.Field) {
            mapReads.emplace_back(map.Field, ReadTexture(folder, map.Name, map.Filter, TextureWrap::Clamp));
        }
    }
    // Kept out of the table above because it wraps with Repeat, while the four wave maps are
    // clamped.
    if (!depth_tex) {
        mapReads.emplace_back(&depth_tex,
                              ReadTexture(folder, kDepthTexture, FilterMode::Bilinear, TextureWrap::Repeat));
    }
    // Started before the maps are awaited, so it overlaps with their reads.
    const engine::Task<Ptr<OrthoDepthParams>> depthRead =
        HV_Extensions::DeserializeFromFile<OrthoDepthParams>(Path::Combine(folder, kDepthData));
    for (auto& [field, read] : mapReads) {
        *field = co_await read;
    }
    // Awaited after the maps, so that depth_tex has its read result by the time SetDepthValues
    // picks a depth texture. The result replaces the old record even when it is null.
    depthParams = co_await depthRead;
    if (depthParams) {
        for (const Ptr<engine::Material>& material : {foamMaterial, foamShadowMaterial}) {
            if (material) {
                SetDepthValues(*material);
            }
        }
    }
}

Ptr<engine::Mesh> HV_ShorelineWaves::CreateVATMesh(int maxParticlesCount, Vector3 size, int lodLevel)
{
    const int step = 1 << lodLevel;
    // Level 3 has step 8 and 385871 / 8 = 48233 particles, with indices 0, 8, 16 and so on up to
    // 385856. The division drops the remainder, so no index reaches maxParticlesCount. All of them
    // lie below 2^24, where a float still holds every integer exactly.
    const auto n = static_cast<std::size_t>(maxParticlesCount / step);
    std::vector<Vector3> vertices;
    std::vector<base::Vector2> corners;
    std::vector<base::Vector2> indices;
    std::vector<std::uint32_t> triangles;
    vertices.reserve(n * 3);
    corners.reserve(n * 3);
    indices.reserve(n * 3);
    triangles.reserve(n * 3);
    for (std::size_t j = 0; j < n; ++j) {
        // The particle's index in level 0, which the shader looks its animation up by.
        const auto index = static_cast<float>(static_cast<std::size_t>(step) * j);
        vertices.insert(vertices.end(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        corners.insert(corners.end(), {{0, 0}, {1, 0}, {1, 1}});
        indices.insert(indices.end(), 3, base::Vector2(index, 0));
        // Particles share no vertices, because the three corners of each carry that particle's own
        // index.
        const auto first = static_cast<std::uint32_t>(3 * j);
        triangles.insert(triangles.end(), {first, first + 1, first + 2});
    }
    auto mesh = New<engine::Mesh>();
    mesh->Name = "VAT_Mesh_Lod" + std::to_string(lodLevel);
    mesh->SetVertices(std::move(vertices));
    // The engine's coordinates have two components: the third lies in the second set.
    mesh->SetUvs(0, std::move(corners));
    mesh->SetUvs(1, std::move(indices));
    mesh->SetTriangles(std::move(triangles));
    // The vertices all lie within one small triangle at the origin, so bounds taken from them
    // would be far smaller than the animated foam. The given size replaces them.
    mesh->SetLocalBounds({Vector3::Zero, size});
    return mesh;
}

engine::Task<bool> HV_ShorelineWaves::RenderShorelineWavesWithFoam(int shorelineAreaSize, Vector3 shorelineAreaPos,
                                                                   std::string GUID)
{
    const ShorelineData data = co_await GetShorelineData(GUID);
    if (data.ShorelineWaves.empty()) {
        co_return false;
    }
    // Must precede the loading, which puts the animation textures into these materials and marks
    // itself complete only when both exist.
    InitializeMaterials();
    if (!isInitializedShorelineResources) {
        co_await InitializeShorelineResources(GUID);
    }
    // Remembered for UpdateShaderParameters here and for UpdateFoamParameters on later updates, so
    // both are set before either runs.
    _lastShorelineAreaSize = shorelineAreaSize;
    _lastShorelinePos = shorelineAreaPos;
    UpdateShaderParameters();
    RenderFoam(data.ShorelineWaves);
    co_return true;
}

void HV_ShorelineWaves::RenderFoam(const std::vector<ShorelineWaveInfo>& waves)
{
    if (!VAT_Meshes[0] || !foamMaterial || !foamShadowMaterial) {
        return;
    }
    std::vector<int> activeIds;
    const float height = GetNode()->Position().y;
    for (const ShorelineWaveInfo& wave : waves) {
        // Foam is found by wave id and reused, so a repeated call only moves it. Two waves with
        // one id would share a foam object, and the later one would decide its place.
        auto entry = foamObjects.find(wave.ID);
        if (entry == foamObjects.end()) {
            CustomLod lod;
            lod.Parent = engine::Node::Create("FoamParticles", GetNode());
            for (std::size_t i = 0; i < 8; ++i) {
                const float foamSize = LodFoamSize[i];
                lod.LodObjects[i] = CreateLodWave("FoamParticles_Lod" + std::to_string(i), lod.Parent, VAT_Meshes[i],
                                                  wave.TimeOffset, foamSize, false);
                // The shadow uses a coarser mesh than the foam it belongs to, held at level 7 for
                // the last levels. Its particles are 0.25 larger: level 2 has 0.045 for the foam
                // and 0.295 for the shadow.
                const std::size_t shadow =
                    std::min<std::size_t>(i + HVN_Settings::Shoreline::ShadowParticlesDivider, 7);
                lod.ShadowObjects[i] = CreateLodWave("FoamParticlesShadow_Lod" + std::to_string(i), lod.LodObjects[i],
                                                     VAT_Meshes[shadow], wave.TimeOffset, foamSize + 0.25f, true);
            }
            entry = foamObjects.emplace(wave.ID, std::move(lod)).first;
        }
        activeIds.push_back(wave.ID);
        CustomLod& lod = entry->second;
        // Waves below their reference height are lifted slightly: at half height by 0.15 * 0.5 =
        // 0.075. At or above the reference the clamp gives 1 and no lift.
        const float lowered = std::clamp(wave.ScaleY / wave.DefaultScaleY, 0.0f, 1.0f);
        lod.Parent->SetPosition({wave.PositionX, height + 0.15f * (1 - lowered), wave.PositionZ});
        lod.Parent->SetRotation(base::Quaternion::Euler(0, wave.EulerRotation, 0));
        lod.Parent->SetLocalScale(
            {wave.ScaleX / wave.DefaultScaleX, wave.ScaleY / wave.DefaultScaleY, wave.ScaleZ / wave.DefaultScaleZ});
        // Cached for UpdateLodLevels, which measures the camera distance from it. Moving the
        // parent elsewhere would leave it stale.
        lod.Position = lod.Parent->Position();
    }
    // Runs after the loop, when activeIds is complete. An earlier call would destroy foam that is
    // still wanted.
    RemoveNotActualFoam(activeIds);
}

void HV_ShorelineWaves::RemoveNotActualFoam(const std::vector<int>& activeIds)
{
    for (auto entry = foamObjects.begin(); entry != foamObjects.end();) {
        if (std::ranges::find(activeIds, entry->first) == activeIds.end()) {
            HV_Extensions::SafeDestroy({entry->second.Parent});
            // Erasing invalidates the iterator, so the loop goes on from the one returned and
            // advances by itself only in the other branch.
            entry = foamObjects.erase(entry);
        } else {
            ++entry;
        }
    }
}

Ref<engine::Node> HV_ShorelineWaves::CreateLodWave(const std::string& lodName, const Ref<engine::Node>& parent,
                                                   const Ptr<engine::Mesh>& mesh, float timeOffset,
                                                   float lodParticleSize, bool useShadows)
{
    const Ref<engine::Node> node = engine::Node::Create(lodName, parent);
    // Levels and shadows start hidden. UpdateLodLevels switches on the level it chooses, so new
    // foam is invisible until its next timed pass.
    node->SetActive(false);
    node->SetLayer(HVN_Settings::Water::WaterLayer);
    const Ref<engine::MeshRenderer> renderer = node->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMesh(mesh);
    renderer->SetSharedMaterial(useShadows ? foamShadowMaterial : foamMaterial);
    renderer->ShadowCasting = useShadows ? engine::ShadowCastingMode::ShadowsOnly : engine::ShadowCastingMode::Off;
    const Ids& ids = Ids::I();
    // Offset and size go into the renderer's property block, because all waves share the same two
    // materials.
    renderer->EditPropertyBlock().SetFloat(ids.WaveTimeOffset, timeOffset);
    renderer->EditPropertyBlock().SetFloat(ids.SizeAdditiveScale, lodParticleSize);
    return node;
}

void HV_ShorelineWaves::UpdateLodLevels(Vector3 camPos, int qualityLevel, bool foamCastShadows, bool foamReceiveShadows)
{
    if (!isInitializedShorelineResources || foamObjects.empty()) {
        return;
    }
    // Hides the levels replaced in the last timed pass, at least one call after their successors
    // were shown, so old and new overlap and the foam leaves no gap. RemoveNotActualFoam does not
    // touch this list, hence the test for a node that is gone.
    for (const Ref<engine::Node>& node : foamLodsForLateDeactivation) {
        if (node) {
            node->SetActive(false);
        }
    }
    if (lastLodUpdateLeftTime < 0) {
        lastLodUpdateLeftTime = 0;
    }
    // Counts the time since the last pass, not the time left. At 60 frames a second about 30 calls
    // go by before the levels are looked at again.
    lastLodUpdateLeftTime += HV_Extensions::DeltaTime();
    if (lastLodUpdateLeftTime < UpdateEachSeconds) {
        return;
    }
    lastLodUpdateLeftTime = 0;
    // Emptied before it is filled again. Otherwise a wave that returns to its former level would
    // have that level shown here and hidden on the next call.
    foamLodsForLateDeactivation.clear();
    for (auto& [id, lod] : foamObjects) {
        const int level = LodLevelFor(Vector3::Distance(camPos, lod.Position), qualityLevel);
        if (level != lod.ActiveLod) {
            // New foam has level -1: there is nothing to hide, and -1 must not be used as an
            // index.
            if (lod.ActiveLod != -1) {
                foamLodsForLateDeactivation.push_back(lod.LodObjects[static_cast<std::size_t>(lod.ActiveLod)]);
            }
            lod.ActiveLod = level;
            lod.LodObjects[static_cast<std::size_t>(level)]->SetActive(true);
        }
    }
    if (foamCastShadows != lastFoamShadowsStatus) {
        for (auto& [id, lod] : foamObjects) {
            // The shadows of all eight levels are switched together, whichever level is active.
            // Each is a child of its own level's node.
            for (const Ref<engine::Node>& twin : lod.ShadowObjects) {
                if (twin) {
                    twin->SetActive(foamCastShadows);
                }
            }
        }
        lastFoamShadowsStatus = foamCastShadows;
    }
    if (foamMaterial) {
        HVN_CoreUtils::SetKeyword(*foamMaterial, HVN_ShaderConstants::ShorelineKeywords::FOAM_RECEIVE_SHADOWS,
                                  foamReceiveShadows);
    }
    UpdateFoamParameters();
}

// Dereferences depthParams, so callers check it first.
void HV_ShorelineWaves::SetDepthValues(engine::Material& material) const
{
    const Ids& ids = Ids::I();
    material.SetTexture(ids.DepthTex, DepthTexture());
    material.SetFloat(ids.DepthOrthoSize, static_cast<float>(depthParams->OtrhograpicSize));
    material.SetVector(ids.DepthNearFar, kNearFarDistance);
}

Ptr<engine::Texture> HV_ShorelineWaves::DepthTexture() const
{
    return Preferred(depthRT, depth_tex);
}

void HV_ShorelineWaves::UpdateFoamParameters()
{
    if (!foamMaterial || !foamShadowMaterial) {
        return;
    }
    const Ids& ids = Ids::I();
    const auto& shore = HVN_ShaderConstants::ShorelineID::I();
    // Without a water, or at a wind speed of 3.01 or less, the keyword is turned off.
    const bool computeWaterOffset = WaterInstance && WaterInstance->GetWindSpeed() > 3.01f;
    for (const Ptr<engine::Material>& material : {foamMaterial, foamShadowMaterial}) {
        material->SetFloat(shore.HV_GlobalTimeOffsetMultiplier, GlobalTimeOffsetMultiplier);
        material->SetFloat(shore.HV_GlobalTimeSpeedMultiplier, GlobalTimeSpeedMultiplier);
        if (depthParams) {
            SetDepthValues(*material);
        }
        material->SetTexture(ids.WaveDisplacement, shorelineWaveDisplacementTex);
        material->SetTexture(ids.WaveNormal, shorelineWaveNormalTex);
        material->SetFloat(ids.WavesMapSize, static_cast<float>(_lastShorelineAreaSize));
        material->SetVector(ids.AreaPos, Vector4(_lastShorelinePos));
        HVN_CoreUtils::SetKeyword(*material, HVN_ShaderConstants::ShorelineKeywords::FOAM_COMPUTE_WATER_OFFSET,
                                  computeWaterOffset);
    }
}

// Sends the water the same area, time and depth values that UpdateFoamParameters gives the foam
// materials. A value changed in one place has to change in the other, or foam and waves drift
// apart.
void HV_ShorelineWaves::UpdateShaderParameters()
{
    const Ids& ids = Ids::I();
    const auto& shore = HVN_ShaderConstants::ShorelineID::I();
    const WaterSystem* water = WaterInstance.Get();
    WaterParameters::Textures(water, {{shore.HV_BakedWaves1_UV_Angle_Alpha, Preferred(wavesRT1, waves_tex1)},
                                      {shore.HV_BakedWaves2_UV_Angle_Alpha, Preferred(wavesRT2, waves_tex2)},
                                      {shore.HV_BakedWaves1_TimeOffset_Scale, Preferred(wavesDataRT1, wavesData1_tex)},
                                      {shore.HV_BakedWaves2_TimeOffset_Scale, Preferred(wavesDataRT2, wavesData2_tex)},
                                      {ids.WaveDisplacement, shorelineWaveDisplacementTex},
                                      {ids.WaveNormal, shorelineWaveNormalTex}});
    WaterParameters::Floats(water, {{shore.HV_GlobalTimeOffsetMultiplier, GlobalTimeOffsetMultiplier},
                                    {shore.HV_GlobalTimeSpeedMultiplier, GlobalTimeSpeedMultiplier},
                                    {ids.WavesMapSize, static_cast<float>(_lastShorelineAreaSize)}});
    WaterParameters::Vectors(water, {{ids.AreaPos, Vector4(_lastShorelinePos)}});
    if (depthParams) {
        WaterParameters::Textures(water, {{ids.DepthTex, DepthTexture()}});
        WaterParameters::Floats(water, {{ids.DepthOrthoSize, static_cast<float>(depthParams->OtrhograpicSize)}});
        WaterParameters::Vectors(water, {{ids.DepthNearFar, kNearFarDistance}});
    }
}

void HV_ShorelineWaves::SavesWavesParamsToDataFolder(const std::string& GUID, const std::string& pathToBakedDataFolder)
{
    std::string folder;
    if (pathToBakedDataFolder.empty()) {
        folder = InstanceFolder(GUID);
    } else if (HV_Extensions::IsValidInstanceName(GUID)) {
        folder = Path::Combine(pathToBakedDataFolder, ShorelineFolder, GUID);
    } else {
        LogError("The water's identifier '" + GUID + "' cannot name its data folder");
    }
    if (folder.empty()) {
        return;
    }
    // Both refusals above leave the folder empty and return before anything is created on disk.
    Directory::Create(folder);
    File::WriteText(Path::Combine(folder, ShorelineDataFile) + ".txt",
                    _shorelineData.value_or(ShorelineData{}).ToJson());
}

void HV_ShorelineWaves::SaveWavesToDataFolder(const std::string& GUID)
{
    SavesWavesParamsToDataFolder(GUID);
}

void HV_ShorelineWaves::SaveOrthoDepth(const std::string& GUID)
{
    const std::string folder = InstanceFolder(GUID);
    if (folder.empty()) {
        return;
    }
    // Uses the same two names that InitializeShorelineResources reads, so a rename has to reach
    // both.
    HV_WaterOrthoDepth::SaveDepthTextureToFile(depthRT, Path::Combine(folder, kDepthTexture));
    HV_WaterOrthoDepth::SaveDepthDataToFile(depthParams.Get(), Path::Combine(folder, kDepthData));
}

void HV_ShorelineWaves::ClearFoam()
{
    for (auto& [id, lod] : foamObjects) {
        // Destroying the parent takes the levels and shadows below it along.
        HV_Extensions::SafeDestroy({lod.Parent});
    }
    foamObjects.clear();
    foamLodsForLateDeactivation.clear();
}

void HV_ShorelineWaves::ClearShorelineWavesWithFoam(const std::string& GUID)
{
    ClearFoam();
    // The record stays, without waves, and so does the load status. Later requests then answer
    // with no waves and do not go back to the folder deleted below.
    if (_shorelineData) {
        _shorelineData->ShorelineWaves.clear();
    }
    // Without a sound identifier the path would name the whole shoreline folder, or one outside it.
    const std::string folder = InstanceFolder(GUID);
    if (!folder.empty() && Directory::Exists(folder)) {
        Directory::Delete(folder);
    }
    ReleaseEditorResources();
    // ReleaseEditorResources has dropped the depth camera. With the flag left set, the next bake
    // would skip creating one and dereference null.
    isInitializedEditorResources = false;
}

void HV_ShorelineWaves::ReleaseEditorResources()
{
    // The maps read from files go together with the render targets below, so neither source that
    // Preferred chooses from is kept.
    depth_tex = waves_tex1 = waves_tex2 = wavesData1_tex = wavesData2_tex = nullptr;
    if (depthCamGO) {
        HV_Extensions::SafeDestroy({depthCamGO});
    }
    depthCamGO = nullptr;
    depthCam = nullptr;
    tempMesh1 = tempMesh2 = nullptr;
    HVN_CoreUtils::TemporaryRenderTexture* targets[] = {&wavesRT1, &wavesRT2, &wavesDataRT1, &wavesDataRT2};
    HVN_CoreUtils::ReleaseTemporaryRenderTextures(true, targets);
    depthRT.Release(true);
}

void HV_ShorelineWaves::Release()
{
    // Skipped when no area was ever set, so releasing twice sends the water nothing the second
    // time.
    if (_lastShorelineAreaSize != 0) {
        // No area, no shore waves on the water.
        _lastShorelineAreaSize = 0;
        WaterParameters::Floats(WaterInstance.Get(), {{Ids::I().WavesMapSize, 0.0f}});
    }
    if (WaterInstance) {
        // Done while the pointers still name the materials, which are dropped just below.
        WaterInstance->RemoveMaterialFromWaterRendering(foamMaterial);
        WaterInstance->RemoveMaterialFromWaterRendering(foamShadowMaterial);
    }
    waveMaterial = foamMaterial = foamShadowMaterial = nullptr;
    ClearFoam();
    if (_shorelineData) {
        _shorelineData->ShorelineWaves.clear();
    }
    ReleaseEditorResources();
    shorelineWaveDisplacementTex = shorelineWaveNormalTex = nullptr;
    // An empty first entry is what makes the next load build the meshes again.
    VAT_Meshes = {};
    VAT_Position = VAT_RangeLookup = VAT_Offset = nullptr;
    isInitializedEditorResources = false;
    isInitializedShorelineResources = false;
    lastLodUpdateLeftTime = 0;
    // New shadow nodes start inactive, and false matches that. Left at true, the next foam with
    // shadows wanted would show no change, and its shadows would stay off.
    lastFoamShadowsStatus = false;
    // Kept, the emptied record would answer every later request with no waves, and a save would write none.
    _shorelineData.reset();
    _statushorelineDataLoadStatus = AsyncInitializingStatusEnum::NonInitialized;
}

void HV_ShorelineWaves::OnDisable()
{
    Release();
}

} // namespace HVN
