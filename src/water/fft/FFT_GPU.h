#pragma once

#include "water/Fwd.h"

#include "base/object/Ptr.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
class ComputeShader;
class Material;
class RenderTexture;
class Texture2D;
} // namespace engine

namespace HVN {

class WaterSystem;

/// The live wave simulation of one detail level: an initial spectrum from the wind, advanced to the wave time on each
/// tick, turned into a displacement texture by a two-pass inverse FFT, and from that a normal texture and, for the
/// level that carries it, a foam texture; the results go to every material of the water. All of it runs on the GPU;
/// without a GL context the dispatches and draws do nothing. Main thread only.
class FFT_GPU : public engine::Component
{
public:
    enum class SizeSetting
    {
        Size_32 = 32,
        Size_64 = 64,
        Size_128 = 128,
        Size_256 = 256,
        Size_512 = 512,
    };
    enum class TextureType
    {
        Displacement = 0,
        Normal = 1,
        Foam = 2,
        NormalFoam = 3,
    };
    enum class LodPrefix
    {
        LOD0 = 0,
        LOD1 = 1,
        LOD2 = 2,
        LOD3 = 3,
        LOD4 = 4,
    };

    /// The resource folder of the pre-baked frames.
    static constexpr std::string_view recordPath = "WaterSystemFFTTexture";

    static void RegisterType();
    ~FFT_GPU() override;

    /// One tick: rebuilds the resources when the size changed and the spectrum when the wind did, then advances the
    /// waves to `timeOffset` and binds the results to each material. `bakeLodPrefix` is not used.
    void ComputeFFT(LodPrefix lodPrefix, LodPrefix bakeLodPrefix, int size, int anisoLevel, float domainSize,
                    float windTurbulence, float windSpeed, float windRotation, float timeOffset,
                    const std::vector<base::Ptr<engine::Material>>& waterSharedMaterials, bool isFoam);
    /// Frees everything; the next tick builds it again.
    void Release();

    /// The twiddle factors of the inverse FFT, log2(size) rows of `size` texels of four floats.
    static std::vector<float> ButterflyTable(int size);
    /// The first of the FFT program's two kernels for that size; sizes other than 32 to 512 take those of 32.
    static int FirstFFTKernel(int size);

    base::Ref<WaterSystem> waterSystem;

    base::Ptr<engine::RenderTexture> DisplaceTexture;
    base::Ptr<engine::RenderTexture> NormalTexture;
    /// The same normals in bytes, as the pre-baked frames hold them, for the water's pixels: a software renderer
    /// filters byte textures in fixed point, four at once, and floats texel by texel at several times the cost.
    base::Ptr<engine::RenderTexture> PackedNormalTexture;
    base::Ptr<engine::RenderTexture> FoamTexture1;
    base::Ptr<engine::RenderTexture> FoamTexture2;

    bool IsInitialized() const { return isInitialized; }
    int SpectrumBuilds() const { return m_SpectrumBuilds; }
    const std::string& LodName() const { return lodName; }

    int recordFrameSum = 120;
    int recordFrameTemp = 0;
    TextureType textureType = TextureType::Displacement;

protected:
    void OnDisable() override;

private:
    void InitializeResources(int size, int anisoLevel, bool isFoam);
    void InitializeButterfly(int size);
    void InitializeSpectrum(int size, float domainSize, float windSpeed, float windTurbulence, float windRotation);
    void UpdateSpectrum(int size, float timeOffset);
    void DispatchFFT(int size, float domainSize, float windSpeed, bool isFoam);
    void UpdateMaterialParameters(LodPrefix lodPrefix, int normalLodSize, float domainSize, int mipCount,
                                  engine::Material& material);

    base::Ptr<engine::RenderTexture> spectrumInitRenderTexture;
    base::Ptr<engine::RenderTexture> spectrumHeight;
    base::Ptr<engine::RenderTexture> spectrumDisplaceX;
    base::Ptr<engine::RenderTexture> spectrumDisplaceZ;
    base::Ptr<engine::RenderTexture> fftTemp1;
    base::Ptr<engine::RenderTexture> fftTemp2;
    base::Ptr<engine::RenderTexture> fftTemp3;
    base::Ptr<engine::Material> normalComputeMaterial;
    base::Ptr<engine::Material> foamComputeMaterial;
    base::Ptr<engine::ComputeShader> spectrumShader;
    base::Ptr<engine::ComputeShader> shaderFFT;
    base::Ptr<engine::Texture2D> texButterfly;
    float prevWindTurbulence = -1;
    float prevWindSpeed = -1;
    float prevWindRotation = -1;
    int kernelSpectrumInit = -1;
    int kernelSpectrumUpdate = -1;
    bool isInitialized = false;
    int m_AnisoLevel = 0;
    int m_SpectrumBuilds = 0;
    std::string lodName;
};

} // namespace HVN
