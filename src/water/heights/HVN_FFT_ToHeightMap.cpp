/*
 * Samples the water's surface into a table of heights and normals that the CPU can query.
 * UpdateHeightData draws a grid mesh into a height texture, runs a compute kernel over it and asks
 * for the kernel's buffer back; the callback then fills rawHeightData, sets isHeightDataUpdated
 * and tells the listeners. GetWaterSurfaceData looks points up in that table while the flag is
 * set. The flag is down from the start of a cycle until its readback has arrived.
 */
#include "water/heights/HVN_FFT_ToHeightMap.h"

#include "base/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "water/system/WaterSystem.h"

#include <cmath>
#include <cstring>

namespace HVN {

namespace {

constexpr std::string_view kShaderName = "Hidden/Ovalith/HVN/FFT_ToHeightMap";
constexpr std::string_view kProgramName = "Common/FFT/ComputeFFT_Height";
// Four floats, a height and a normal of three parts. The buffer's stride and the readback loop
// both rest on this, so it has to change together with FFTHeightData.
constexpr int kEntryBytes = 16;

} // namespace

void HVN_FFT_ToHeightMap::RegisterType()
{
    engine::Reflect<HVN_FFT_ToHeightMap, engine::Component>("HVN_FFT_ToHeightMap");
}

void HVN_FFT_ToHeightMap::OnDisable()
{
    Release();
}

void HVN_FFT_ToHeightMap::UpdateHeightData(int size, float domainScale, float height)
{
    waterHeight = height;
    // Release sets lastSize to 0, so the next cycle rebuilds what was dropped even at the same
    // size and scale.
    if (size != lastSize || domainScale != currentHeightDataDomainScale) {
        InitializeResources(size);
    }
    currentHeightDataDomainScale = domainScale;
    const base::Ptr<engine::RenderTexture>& target = HeighDataTexture.rt;
    HVN_CoreUtils::ClearRenderTexture(target, ClearFlag::Color, {0, 0, 0, 1});
    static const engine::PropertyId domainId("HV_FFT_DomainScale");
    static const engine::PropertyId cameraId("HV_FFT_CameraPosition");
    const base::Vector3 position = GetNode()->Position();
    dataHeightMaterial->SetFloat(domainId, domainScale);
    dataHeightMaterial->SetVector(cameraId, {position.x, position.y, position.z, 0});
    engine::Graphics::DrawMeshNow(heightDataMesh, dataHeightMaterial, 0, target);

    isHeightDataUpdated = false;
    if (!computeShader || computeShader->KernelCount() == 0) {
        return;
    }
    static const engine::PropertyId sizeId("RawHeightDataSize");
    computeShader->SetFloat(sizeId, static_cast<float>(size));
    computeShader->SetFloat(domainId, domainScale);
    // A size of 256 gives 32 by 32 groups; the lower limit of 1 keeps a size under 8 from
    // dispatching none.
    computeShader->Dispatch(0, std::max(size / 8, 1), std::max(size / 8, 1), 1);
    // The answer may come after this component is gone, so the callback tests a Ref instead of
    // using a bare pointer.
    const base::Ref<HVN_FFT_ToHeightMap> self = this;
    computeBuffer->RequestReadback([self](std::optional<std::vector<std::byte>> read) {
        if (!self) {
            return;
        }
        // A cycle that read nothing keeps the table unmarked, where a table of zeros passed for the sea's heights.
        if (!read || read->size() % kEntryBytes != 0) {
            LogError("FFT HeightData GPU readback error detected.");
            return;
        }
        const std::vector<std::byte>& bytes = *read;
        std::vector<FFTHeightData> table(bytes.size() / kEntryBytes);
        for (std::size_t i = 0; i < table.size(); ++i) {
            float entry[4];
            // Copying the bytes avoids reading them through a float pointer. At 256 texels a side,
            // 1048576 bytes make 65536 entries.
            std::memcpy(entry, bytes.data() + i * kEntryBytes, sizeof(entry));
            table[i] = {entry[0], {entry[1], entry[2], entry[3]}};
        }
        // Table first, then the flag, then the listeners, so that a listener querying the surface
        // gets the new heights.
        self->rawHeightData = std::move(table);
        self->isHeightDataUpdated = true;
        self->m_IsDataReadCompleted.Invoke();
    });
}

void HVN_FFT_ToHeightMap::InitializeResources(int size)
{
    HeighDataTexture.Alloc("HeighDataRT", size, size, 0, engine::RenderTextureFormat::RHalf);
    if (!computeShader) {
        if (const auto program = engine::ComputeShader::Find(kProgramName)) {
            computeShader = program->Copy();
        } else {
            LogError("Can't find the compute program '" + std::string(kProgramName) + "'");
        }
    }
    if (computeBuffer) {
        computeBuffer->Release();
    }
    computeBuffer = New<engine::ComputeBuffer>(size * size, kEntryBytes);
    // The texture and buffer may both be new here, so the kernel has to be bound to them again.
    if (computeShader && computeShader->KernelCount() > 0) {
        static const engine::PropertyId textureId("RawHeightDataTex");
        computeShader->SetTexture(0, textureId, HeighDataTexture.rt);
        computeShader->SetBuffer(0, "RawHeightData", computeBuffer);
    }
    GeneratePlane(size, 1.1f, true);
    if (!dataHeightMaterial) {
        dataHeightMaterial = HVN_CoreUtils::CreateMaterial(kShaderName);
        if (WaterInstance) {
            WaterInstance->AddMaterialToWaterRendering(dataHeightMaterial);
        }
    }
    lastSize = size;
    isHeightDataUpdated = false;
}

void HVN_FFT_ToHeightMap::GeneratePlane(int resolution, float scale, bool useXZplane)
{
    if (!heightDataMesh) {
        heightDataMesh = New<engine::Mesh>();
    }
    const int r = std::max(resolution, 1);
    std::vector<base::Vector3> vertices;
    std::vector<base::Vector2> uvs;
    std::vector<std::uint32_t> triangles;
    for (int i = 0; i <= r; ++i) {
        for (int j = 0; j <= r; ++j) {
            const float a = static_cast<float>(j) * scale / static_cast<float>(r) - scale / 2;
            const float b = static_cast<float>(i) * scale / static_cast<float>(r) - scale / 2;
            vertices.push_back(useXZplane ? base::Vector3(a, 0, b) : base::Vector3(a, b, 0));
            uvs.emplace_back(static_cast<float>(j) * scale / static_cast<float>(r),
                             static_cast<float>(i) * scale / static_cast<float>(r));
        }
    }
    for (int i = 0; i < r; ++i) {
        for (int j = 0; j < r; ++j) {
            // The next row starts r + 1 points on: with r = 2, the square at i = 1, j = 0 has
            // corners 3, 4, 6 and 7 and gives the triangles 3, 6, 4 and 4, 6, 7.
            const auto a = static_cast<std::uint32_t>(i * (r + 1) + j);
            const std::uint32_t b = a + 1;
            const auto c = static_cast<std::uint32_t>(a + r + 1);
            const std::uint32_t d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    }
    heightDataMesh->Clear();
    heightDataMesh->SetVertices(std::move(vertices));
    heightDataMesh->SetUvs(0, std::move(uvs));
    heightDataMesh->SetTriangles(std::move(triangles));
}

HV_WaterSurfaceData HVN_FFT_ToHeightMap::GetWaterSurfaceData(base::Vector3 p) const
{
    // Without a current table the point comes back unchanged with an upward normal and true; false
    // is kept for a point that finds no entry below.
    if (!isHeightDataUpdated) {
        return {true, p, base::Vector3::Up};
    }
    const float d = currentHeightDataDomainScale;
    // Repeats the table every d metres, with 0 at its middle. std::fmod keeps the sign of its
    // input, hence the added d: with d = 100, -70 becomes -20 and then 80, the same place as 30.
    // At 256 texels, that is column 204.
    const auto wrap = [d](float value) {
        const float remainder = std::fmod(value + d / 2, d);
        return remainder < 0 ? remainder + d : remainder;
    };
    const float u = wrap(p.x) / d * static_cast<float>(lastSize);
    const float v = wrap(p.z) / d * static_cast<float>(lastSize);
    // A scale of 0 or a point that is not finite gives NaN, which must not reach the integer
    // casts.
    if (std::isfinite(u) && std::isfinite(v)) {
        const long long index = static_cast<long long>(std::floor(u)) +
                                static_cast<long long>(lastSize) * static_cast<long long>(std::floor(v));
        if (index >= 0 && index < static_cast<long long>(rawHeightData.size())) {
            const FFTHeightData& entry = rawHeightData[static_cast<std::size_t>(index)];
            return {true, {p.x, entry.height + waterHeight, p.z}, entry.normal};
        }
    }
    return {false, p, base::Vector3::Up};
}

void HVN_FFT_ToHeightMap::Release()
{
    if (WaterInstance && dataHeightMaterial) {
        WaterInstance->RemoveMaterialFromWaterRendering(dataHeightMaterial);
    }
    dataHeightMaterial = nullptr;
    heightDataMesh = nullptr;
    HeighDataTexture.Release();
    if (computeBuffer) {
        computeBuffer->Release();
    }
    computeBuffer = nullptr;
    // Makes the next UpdateHeightData allocate again. The compute program is kept, so it need not
    // be found anew.
    lastSize = 0;
    isHeightDataUpdated = false;
}

} // namespace HVN
