/*
 * Simulates one detail level of the water's waves on the GPU, with ComputeFFT as the entry point
 * for each tick. A wind-driven start spectrum is kept in a texture, advanced to the current time,
 * and turned by two FFT kernels into the displacement texture; draws then derive normals and, if
 * asked for, foam from it. The results are bound to the water's materials under names that depend
 * on the detail level. Each stage reads what the one before wrote, so their order is fixed.
 * Release drops all GPU objects and resets the remembered wind, which makes the next tick rebuild
 * both resources and spectrum.
 */
#include "water/fft/FFT_GPU.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "water/render/HVN_CoreUtils.h"
#include "water/settings/HVN_ShaderConstants.h"
#include "water/system/WaterSystem.h"

#include <cmath>
#include <cstring>

namespace HVN {

using engine::PropertyId;
using engine::RenderTexture;
using engine::RenderTextureDescriptor;
using engine::RenderTextureFormat;

namespace {

// The strings must match the property names in the shaders exactly. Those starting with HV_ are
// bound to the water's materials, and HV_FFTDomainSize also to the normal pass.
struct Ids
{
    PropertyId HV_DispTex{"HV_DispTex"};
    PropertyId HV_DispTex_LOD1{"HV_DispTex_LOD1"};
    PropertyId HV_DispTex_LOD2{"HV_DispTex_LOD2"};
    PropertyId HV_NormTex{"HV_NormTex"};
    PropertyId HV_NormTex_LOD1{"HV_NormTex_LOD1"};
    PropertyId HV_NormTex_LOD2{"HV_NormTex_LOD2"};
    PropertyId HV_PackedNormTex_LOD1{"HV_PackedNormTex_LOD1"};
    PropertyId HV_PackedNormTex_LOD2{"HV_PackedNormTex_LOD2"};
    PropertyId HV_FoamTex_LOD2{"HV_FoamTex_LOD2"};
    PropertyId HV_NormMipCount{"HV_NormMipCount"};
    PropertyId HV_NormMipCount_LOD1{"HV_NormMipCount_LOD1"};
    PropertyId HV_NormMipCount_LOD2{"HV_NormMipCount_LOD2"};
    PropertyId HV_FFTDomainSize{"HV_FFTDomainSize"};
    PropertyId HV_FFTDomainSize_LOD1{"HV_FFTDomainSize_LOD1"};
    PropertyId HV_FFTDomainSize_LOD2{"HV_FFTDomainSize_LOD2"};
    PropertyId HV_NormalLod{"HV_NormalLod"};

    // From here on the names belong to the compute kernels and to the normal and foam passes.
    PropertyId size{"size"};
    PropertyId domainSize{"domainSize"};
    PropertyId turbulence{"turbulence"};
    PropertyId windSpeed{"windSpeed"};
    PropertyId windRotation{"windRotation"};
    PropertyId resultInit{"resultInit"};
    PropertyId loopDuration{"loopDuration"};
    PropertyId time{"time"};
    PropertyId init0{"init0"};
    PropertyId resultHeight{"resultHeight"};
    PropertyId resultDisplaceX{"resultDisplaceX"};
    PropertyId resultDisplaceZ{"resultDisplaceZ"};
    PropertyId inputH{"inputH"};
    PropertyId inputX{"inputX"};
    PropertyId inputZ{"inputZ"};
    PropertyId inputButterfly{"inputButterfly"};
    PropertyId output1{"output1"};
    PropertyId output2{"output2"};
    PropertyId output3{"output3"};
    PropertyId output{"output"};
    PropertyId _DispTex{"_DispTex"};
    PropertyId _SizeLog{"_SizeLog"};
    PropertyId _WindSpeed{"_WindSpeed"};
    PropertyId _Displacement{"_Displacement"};
    PropertyId _FoamTexture{"_FoamTexture"};
    PropertyId _Bump{"_Bump"};
    PropertyId _Fade{"_Fade"};

    static const Ids& I()
    {
        static const Ids ids;
        return ids;
    }
};

/// log2 of a size, to the nearest whole number with halves to the even one.
int Log2(int size)
{
    return static_cast<int>(std::nearbyint(std::log2(static_cast<float>(size))));
}

// Makes a square target. Those written by compute kernels need randomWrite; those filled by a
// draw, such as the normals and the foam, do without it.
base::Ptr<RenderTexture> Target(int size, RenderTextureFormat format, bool randomWrite, bool mips = false)
{
    return New<RenderTexture>(RenderTextureDescriptor{
        .Width = size, .Height = size, .Format = format, .RandomWrite = randomWrite, .UseMips = mips});
}

} // namespace

void FFT_GPU::RegisterType()
{
    engine::Reflect<FFT_GPU, engine::Component>("FFT_GPU")
        .Field("recordFrameSum", &FFT_GPU::recordFrameSum)
        .Field("recordFrameTemp", &FFT_GPU::recordFrameTemp);
}

FFT_GPU::~FFT_GPU() = default;

void FFT_GPU::OnDisable()
{
    Release();
}

void FFT_GPU::ComputeFFT(LodPrefix lodPrefix, LodPrefix /*bakeLodPrefix*/, int size, int anisoLevel, float domainSize,
                         float windTurbulence, float windSpeed, float windRotation, float timeOffset,
                         const std::vector<base::Ptr<engine::Material>>& waterSharedMaterials, bool isFoam)
{
    // Indexed by the enum's value, so the order must follow LodPrefix. LOD1 gives the name
    // "LOD1_".
    static constexpr const char* kLodNames[] = {"LOD0", "LOD1", "LOD2", "LOD3", "LOD4"};
    lodName = std::string(kLodNames[static_cast<int>(lodPrefix)]) + "_";
    // DisplaceTexture exists once isInitialized is set, so the flag has to be tested before the
    // width is read.
    if (!isInitialized || size != DisplaceTexture->Width() || anisoLevel != m_AnisoLevel) {
        InitializeResources(size, anisoLevel, isFoam);
    }
    // Compares with the wind of the last build, not of the last tick, so slow changes add up
    // instead of being lost. If the speed grows by 0.004 a tick, the third tick differs by 0.012
    // and rebuilds the spectrum.
    if (std::abs(prevWindTurbulence - windTurbulence) > 0.001f || std::abs(prevWindSpeed - windSpeed) > 0.01f ||
        std::abs(prevWindRotation - windRotation) > 0.01f) {
        prevWindTurbulence = windTurbulence;
        prevWindSpeed = windSpeed;
        prevWindRotation = windRotation;
        InitializeSpectrum(size, domainSize, windSpeed, windTurbulence, windRotation);
    }
    UpdateSpectrum(size, timeOffset);
    DispatchFFT(size, domainSize, windSpeed, isFoam);
    for (const base::Ptr<engine::Material>& material : waterSharedMaterials) {
        if (material) {
            // A size of 256 has a log2 of 8, so the materials get a normal level of 4 and a mip
            // count of 8.
            UpdateMaterialParameters(lodPrefix, Log2(size) - 4, domainSize, Log2(size), *material);
        }
    }
}

void FFT_GPU::InitializeResources(int size, int anisoLevel, bool isFoam)
{
    // Starts from nothing: besides freeing the old targets, this resets the remembered wind, so
    // that ComputeFFT goes on to fill the new, still empty spectrum texture.
    Release();
    // A program that is not found leaves its pointer null and its kernels at -1; the later steps
    // test for that and skip their dispatch.
    if (const auto program = engine::ComputeShader::Find("Common/FFT/Spectrum_GPU")) {
        // A copy, so that the sizes, wind and textures set on it belong to this component and not
        // to the program that Find returns.
        spectrumShader = program->Copy();
        kernelSpectrumInit = spectrumShader->FindKernel("SpectrumInitalize");
        kernelSpectrumUpdate = spectrumShader->FindKernel("SpectrumUpdate");
    }
    if (const auto program = engine::ComputeShader::Find("Common/FFT/ComputeFFT_GPU")) {
        shaderFFT = program->Copy();
    }
    normalComputeMaterial = HVN_CoreUtils::CreateMaterial(HVN_ShaderConstants::ShaderNames::ComputeNormalShaderName);
    foamComputeMaterial = HVN_CoreUtils::CreateMaterial(HVN_ShaderConstants::ShaderNames::ComputeFoamShaderName);

    // ES has neither two-float images nor read-write four-float ones: complex values take four floats, and every
    // kernel reads one target and writes another.
    spectrumInitRenderTexture = Target(size, RenderTextureFormat::ARGBFloat, true);
    // Height and the two horizontal displacements are separate complex fields. Each gets its own
    // spectrum target and its own intermediate target between the two FFT passes.
    spectrumHeight = Target(size, RenderTextureFormat::ARGBFloat, true);
    spectrumDisplaceX = Target(size, RenderTextureFormat::ARGBFloat, true);
    spectrumDisplaceZ = Target(size, RenderTextureFormat::ARGBFloat, true);
    fftTemp1 = Target(size, RenderTextureFormat::ARGBFloat, true);
    fftTemp2 = Target(size, RenderTextureFormat::ARGBFloat, true);
    fftTemp3 = Target(size, RenderTextureFormat::ARGBFloat, true);
    DisplaceTexture = Target(size, RenderTextureFormat::ARGBFloat, true);
    DisplaceTexture->Filter = engine::FilterMode::Bilinear;
    // The result of an FFT is periodic, so opposite edges fit together and the texture can be
    // tiled over the water.
    DisplaceTexture->Wrap = engine::TextureWrap::Repeat;
    NormalTexture = Target(size, RenderTextureFormat::ARGBHalf, false, true);
    NormalTexture->Filter = engine::FilterMode::Trilinear;
    NormalTexture->Wrap = engine::TextureWrap::Repeat;
    PackedNormalTexture = Target(size, RenderTextureFormat::Default, false, false);
    PackedNormalTexture->Filter = engine::FilterMode::Bilinear;
    PackedNormalTexture->Wrap = engine::TextureWrap::Repeat;
    if (isFoam) {
        // Only the first is sampled by the water; the second, last tick's foam, is read texel by texel and so needs
        // no mip chain to be rebuilt at every tick.
        for (auto* foam : {&FoamTexture1, &FoamTexture2}) {
            *foam = Target(size, RenderTextureFormat::ARGBHalf, false, foam == &FoamTexture1);
            (*foam)->Filter = engine::FilterMode::Trilinear;
            (*foam)->Wrap = engine::TextureWrap::Repeat;
        }
        // The first foam pass reads this texture as the foam of the tick before, so it must start
        // empty rather than with undefined content.
        HVN_CoreUtils::ClearRenderTexture(FoamTexture2, ClearFlag::Color, {0, 0, 0, 0});
    }
    m_AnisoLevel = anisoLevel;
    InitializeButterfly(size);
    isInitialized = true;
}

// Builds one row per FFT stage and one texel per position, holding the complex factor by which
// that stage multiplies one input of the butterfly. The imaginary part carries a minus sign in the
// upper half of a block, and both parts flip in the lower half.
std::vector<float> FFT_GPU::ButterflyTable(int size)
{
    const int stages = Log2(size);
    std::vector<float> texels(static_cast<std::size_t>(size) * stages * 4);
    for (int s = 0; s < stages; ++s) {
        // Half the block length of this stage: 1, 2, 4 and so on, so that the last stage spans the
        // whole size.
        const int f = 1 << s;
        for (int x = 0; x < size; ++x) {
            // Position within the block, then within its half. For size 8, stage 1 and x = 3, f is
            // 2, o is 3 and l is 1; theta is a quarter turn and sign is -1, so the texel starts
            // with about (0, 1). At x = 1 the same angle with sign 1 gives (0, -1).
            const int o = x % (2 * f);
            const int l = o % f;
            const float theta =
                6.2831855f * static_cast<float>(l) * static_cast<float>(size / (2 * f)) / static_cast<float>(size);
            const float sign = o < f ? 1.0f : -1.0f;
            float* texel = &texels[(static_cast<std::size_t>(s) * size + x) * 4];
            texel[0] = sign * std::cos(theta);
            texel[1] = -sign * std::sin(theta);
            texel[2] = 0;
            texel[3] = 1;
        }
    }
    return texels;
}

// The program holds its kernels in pairs, one per pass, ordered by size: 256 uses kernels 6 and 7.
// The order of the kernels in the shader must agree with these numbers.
int FFT_GPU::FirstFFTKernel(int size)
{
    switch (size) {
    case 64:
        return 2;
    case 128:
        return 4;
    case 256:
        return 6;
    case 512:
        return 8;
    default:
        return 0;
    }
}

void FFT_GPU::InitializeButterfly(int size)
{
    const std::vector<float> texels = ButterflyTable(size);
    texButterfly = New<engine::Texture2D>(size, Log2(size), engine::TextureFormat::RgbaFloat);
    // The texture's four-float texels have the same layout as the table, so the bytes go over in
    // one piece. Size 256 has 8 rows, which makes 8192 floats or 32768 bytes.
    std::memcpy(texButterfly->EditBytes().data(), texels.data(), texels.size() * sizeof(float));
    // Each texel is an exact factor for one position and stage; filtering would blend it with its
    // neighbours.
    texButterfly->Filter = engine::FilterMode::Point;
}

void FFT_GPU::InitializeSpectrum(int size, float domainSize, float windSpeed, float windTurbulence, float windRotation)
{
    // Counted before the shader is tested, so the number tells how often a rebuild was asked for,
    // even where nothing can be dispatched. Release does not reset it.
    ++m_SpectrumBuilds;
    if (!spectrumShader || kernelSpectrumInit < 0) {
        return;
    }
    const Ids& id = Ids::I();
    spectrumShader->SetInt(id.size, size);
    spectrumShader->SetFloat(id.domainSize, domainSize);
    spectrumShader->SetFloats(id.turbulence, {windTurbulence});
    spectrumShader->SetFloat(id.windSpeed, windSpeed);
    spectrumShader->SetFloat(id.windRotation, windRotation);
    spectrumShader->SetTexture(kernelSpectrumInit, id.resultInit, spectrumInitRenderTexture);
    // The counts are in thread groups, not texels: a size of 256 gives 32 by 32 groups. The sizes
    // in SizeSetting all divide by 8 without a remainder.
    spectrumShader->Dispatch(kernelSpectrumInit, size / 8, size / 8, 1);
}

// Computes the three spectra for the given time from the start spectrum, which is only read. The
// waves therefore depend on timeOffset alone and not on the tick before, and a skipped tick leaves
// no error behind.
void FFT_GPU::UpdateSpectrum(int size, float timeOffset)
{
    if (!spectrumShader || kernelSpectrumUpdate < 0) {
        return;
    }
    const Ids& id = Ids::I();
    // Without a water to ask, the loop lasts 5.
    spectrumShader->SetFloat(id.loopDuration, waterSystem ? waterSystem->LoopDuration : 5.0f);
    spectrumShader->SetFloat(id.time, timeOffset);
    spectrumShader->SetTexture(kernelSpectrumUpdate, id.init0, spectrumInitRenderTexture);
    spectrumShader->SetTexture(kernelSpectrumUpdate, id.resultHeight, spectrumHeight);
    spectrumShader->SetTexture(kernelSpectrumUpdate, id.resultDisplaceX, spectrumDisplaceX);
    spectrumShader->SetTexture(kernelSpectrumUpdate, id.resultDisplaceZ, spectrumDisplaceZ);
    spectrumShader->Dispatch(kernelSpectrumUpdate, size / 8, size / 8, 1);
}

void FFT_GPU::DispatchFFT(int size, float domainSize, float windSpeed, bool isFoam)
{
    const Ids& id = Ids::I();
    const int kernel = FirstFFTKernel(size);
    // Both kernels of the pair must exist. Size 512 uses 8 and 9 and so needs at least ten
    // kernels; otherwise the displacement texture keeps its content and the draws below still run.
    if (shaderFFT && kernel + 1 < shaderFFT->KernelCount()) {
        shaderFFT->SetInt(id.size, size);
        shaderFFT->SetTexture(kernel, id.inputH, spectrumHeight);
        shaderFFT->SetTexture(kernel, id.inputX, spectrumDisplaceX);
        shaderFFT->SetTexture(kernel, id.inputZ, spectrumDisplaceZ);
        shaderFFT->SetTexture(kernel, id.inputButterfly, texButterfly);
        shaderFFT->SetTexture(kernel, id.output1, fftTemp1);
        shaderFFT->SetTexture(kernel, id.output2, fftTemp2);
        shaderFFT->SetTexture(kernel, id.output3, fftTemp3);
        shaderFFT->Dispatch(kernel, 1, size, 1);

        // The second pass takes the first one's outputs and runs along the other axis: the groups
        // are now counted in x instead of y. It merges the three fields into the single
        // displacement texture.
        shaderFFT->SetTexture(kernel + 1, id.inputH, fftTemp1);
        shaderFFT->SetTexture(kernel + 1, id.inputX, fftTemp2);
        shaderFFT->SetTexture(kernel + 1, id.inputZ, fftTemp3);
        shaderFFT->SetTexture(kernel + 1, id.inputButterfly, texButterfly);
        shaderFFT->SetTexture(kernel + 1, id.output, DisplaceTexture);
        shaderFFT->Dispatch(kernel + 1, size, 1, 1);
    }

    normalComputeMaterial->SetFloat(id.HV_FFTDomainSize, domainSize);
    normalComputeMaterial->SetTexture(id._DispTex, DisplaceTexture);
    normalComputeMaterial->SetFloat(id._SizeLog, static_cast<float>(Log2(size) - 4));
    normalComputeMaterial->SetFloat(id._WindSpeed, windSpeed);
    // Both forms of the normals in one pass.
    const base::Ptr<RenderTexture> normals[] = {NormalTexture, PackedNormalTexture};
    engine::Graphics::Blit(nullptr, normals, nullptr, normalComputeMaterial, 0);

    // Both textures are made only when the resources are built with isFoam set, so the flag alone
    // does not prove that they exist.
    if (isFoam && FoamTexture1 && FoamTexture2) {
        foamComputeMaterial->SetTexture(id._Displacement, DisplaceTexture);
        foamComputeMaterial->SetTexture(id._FoamTexture, FoamTexture2);
        foamComputeMaterial->SetTexture(id._Bump, NormalTexture);
        foamComputeMaterial->SetFloat(id._Fade, waterSystem ? waterSystem->FoamFade : 0.5f);
        engine::Graphics::Blit(nullptr, FoamTexture1, foamComputeMaterial, 0);
        // Keeps this tick's foam as the input of the next. The copy is needed because the foam
        // pass cannot read the texture it draws into.
        engine::Graphics::Blit(FoamTexture1, FoamTexture2);
    }
}

// Binds the results under the names of the given level, so that one material can hold several
// levels side by side. LOD3 and LOD4 bind nothing.
void FFT_GPU::UpdateMaterialParameters(LodPrefix lodPrefix, int normalLodSize, float domainSize, int mipCount,
                                       engine::Material& material)
{
    const Ids& id = Ids::I();
    const auto mips = static_cast<float>(mipCount);
    switch (lodPrefix) {
    case LodPrefix::LOD0:
        material.SetTexture(id.HV_DispTex, DisplaceTexture);
        material.SetTexture(id.HV_NormTex, NormalTexture);
        material.SetFloat(id.HV_FFTDomainSize, domainSize);
        material.SetFloat(id.HV_NormalLod, static_cast<float>(normalLodSize));
        material.SetFloat(id.HV_NormMipCount, mips);
        break;
    case LodPrefix::LOD1:
        material.SetTexture(id.HV_DispTex_LOD1, DisplaceTexture);
        material.SetTexture(id.HV_NormTex_LOD1, NormalTexture);
        material.SetTexture(id.HV_PackedNormTex_LOD1, PackedNormalTexture);
        material.SetTexture(id.HV_FoamTex_LOD2, FoamTexture1);
        material.SetFloat(id.HV_FFTDomainSize_LOD1, domainSize);
        material.SetFloat(id.HV_NormMipCount_LOD1, mips);
        break;
    case LodPrefix::LOD2:
        material.SetTexture(id.HV_DispTex_LOD2, DisplaceTexture);
        material.SetTexture(id.HV_NormTex_LOD2, NormalTexture);
        material.SetTexture(id.HV_PackedNormTex_LOD2, PackedNormalTexture);
        material.SetTexture(id.HV_FoamTex_LOD2, FoamTexture1);
        material.SetFloat(id.HV_FFTDomainSize_LOD2, domainSize);
        material.SetFloat(id.HV_NormMipCount_LOD2, mips);
        break;
    default:
        break;
    }
}

// Can be called at any time and repeatedly, since targets not made yet are skipped.
// InitializeResources and OnDisable both rely on that.
void FFT_GPU::Release()
{
    for (auto* target :
         {&spectrumInitRenderTexture, &spectrumHeight, &spectrumDisplaceX, &spectrumDisplaceZ, &fftTemp1, &fftTemp2,
          &fftTemp3, &DisplaceTexture, &NormalTexture, &PackedNormalTexture, &FoamTexture1, &FoamTexture2}) {
        if (*target) {
            (*target)->Release();
        }
        *target = nullptr;
    }
    spectrumShader = nullptr;
    shaderFFT = nullptr;
    texButterfly = nullptr;
    normalComputeMaterial = nullptr;
    foamComputeMaterial = nullptr;
    kernelSpectrumInit = kernelSpectrumUpdate = -1;
    // Far enough from any wind of zero or more to exceed the thresholds in ComputeFFT: even a dead
    // calm differs by 1, so the next tick builds the spectrum.
    prevWindTurbulence = prevWindSpeed = prevWindRotation = -1;
    isInitialized = false;
}

} // namespace HVN
