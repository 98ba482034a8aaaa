#pragma once

#include "water/Fwd.h"

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector4.h"
#include "base/object/Ptr.h"
#include "engine/render/PropertyId.h"
#include "engine/render/RenderTexture.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class CommandBuffer;
class Material;
class Texture;
} // namespace engine

namespace HVN {

class WaterSystem;

enum class ClearFlag
{
    None = 0,
    Color = 1,
    Depth = 2,
    All = 3,
};

/// The water's drawing utilities: materials by shader name, the camera test, keywords, parameters that go to one
/// water's materials when two or more waters are visible and to the global state otherwise, and render targets that are
/// kept until their size changes. Main thread only.
class HVN_CoreUtils
{
public:
    static constexpr int MaxHeight = 1080;

    /// A missing shader is logged, and the material is made all the same.
    static base::Ptr<engine::Material> CreateMaterial(std::string_view shaderName);
    static base::Ptr<engine::Material> CreateMaterial(std::string_view shaderName, std::string_view prefix);

    /// The format for bright colours: packed unsigned floats where the driver draws them, else four halves.
    static engine::RenderTextureFormat GetGraphicsFormatHDR();
    /// The screen's size with its height capped at 1080 rows, the width in proportion.
    static base::Vector2Int GetScreenSizeLimited();
    static base::Vector2Int LimitSize(int width, int height);
    /// The same for a camera's pixels.
    static base::Vector2Int GetCameraScreenSizeLimited(const engine::Camera& camera);

    /// Whether the camera draws water: it draws the water layer and is neither an overlay nor a reflection camera.
    static bool CanRenderWaterForCurrentCamera(const engine::Camera& camera);

    static void SetKeyword(std::string_view keyword, bool state);
    static void SetKeyword(engine::Material& material, std::string_view keyword, bool state);
    /// At most one of the four is on: none unless `value1`, then the one that the other two choose.
    static void ConcatAndSetKeywords(std::string_view key1, bool value1, std::string_view key2, bool value2,
                                     std::string_view key3, bool value3, std::string_view key1_key2_key3);

    static void SetFloats(const WaterSystem& waterInstance,
                          std::span<const std::pair<engine::PropertyId, float>> waterParams);
    static void SetVectors(const WaterSystem& waterInstance,
                           std::span<const std::pair<engine::PropertyId, base::Vector4>> waterParams);
    static void SetTextures(const WaterSystem& waterInstance,
                            std::span<const std::pair<engine::PropertyId, base::Ptr<engine::Texture>>> waterParams);
    static void SetKeywords(const WaterSystem& waterInstance,
                            std::span<const std::pair<std::string, bool>> waterParams);

    /// Frees the GPU's memory of each texture that is there.
    static void ReleaseRenderTextures(std::span<const base::Ptr<engine::RenderTexture>> renderTextures);
    static void ClearRenderTexture(const base::Ptr<engine::RenderTexture>& rt, ClearFlag clearFlag,
                                   base::Color clearColor);

    /// A render target taken from the pool of temporary ones, and given back only when its size or name changes.
    class TemporaryRenderTexture;
    /// Gives each target that is held back to the pool; with `unlink` each forgets its target too.
    static void ReleaseTemporaryRenderTextures(bool unlink, std::span<TemporaryRenderTexture* const> textures);

    class TemporaryRenderTexture
    {
    public:
        /// Keeps the target when it already has that size and name; a new size keeps the first format.
        void Alloc(const std::string& name, int width, int height, int depth, engine::RenderTextureFormat format,
                   bool useMipMap = false, bool useRandomWrite = false);
        /// The same for a target of depth alone, which cameras draw into and shaders sample.
        void AllocDepth(const std::string& name, int width, int height);
        /// Gives the target back to the pool; with `unlink` it forgets it too.
        void Release(bool unlink = false);

        engine::RenderTextureDescriptor descriptor;
        base::Ptr<engine::RenderTexture> rt;
        bool isInitialized = false;

    private:
        std::string _name;
    };
};

/// A render target sized as a share of the pool's maximum size, or of a fixed size.
struct RTHandle
{
    /// A target of `scale` times the maximum size.
    static RTHandle Alloc(base::Vector2 scale, engine::RenderTextureFormat format, const std::string& name);

    /// Its size for the reference size: scaled, or its own when it does not scale.
    base::Vector2Int GetScaledSize(base::Vector2Int reference) const;
    void Release();

    base::Ptr<engine::RenderTexture> rt;
    bool useScaling = false;
    base::Vector2 scaleFactor{1, 1};
    std::string name;
};

/// The full-screen passes of the water's command lists: each draws its pass over the destination, reading its source
/// as "_SourceRT" with the scale "_SourceRTHandleScale" where it is given.
struct HVN_Blit
{
    static void BlitTriangle(engine::CommandBuffer& cmd, const base::Ptr<engine::Texture>& source,
                             base::Vector4 sourceRTHandleScale, const base::Ptr<engine::RenderTexture>& dest,
                             const base::Ptr<engine::Material>& mat, int pass = 0);
    static void BlitTriangle(engine::CommandBuffer& cmd, const base::Ptr<engine::Texture>& source,
                             const base::Ptr<engine::RenderTexture>& dest, const base::Ptr<engine::Material>& mat,
                             int pass = 0);
    /// Into the handle's target, cleared first as asked.
    static void BlitTriangleRTHandle(engine::CommandBuffer& cmd, const base::Ptr<engine::Texture>& source,
                                     base::Vector4 sourceRTHandleScale, const RTHandle& target,
                                     const base::Ptr<engine::Material>& mat, ClearFlag clearFlag,
                                     base::Color clearColor, int pass = 0);
};

/// The pool's one maximum size, against which scaled targets are sized. Main thread only.
class RTHandles
{
public:
    /// Sets the maximum, and takes it as the size that scaled viewports and scale vectors are measured against.
    static void Initialize(int maxWidth, int maxHeight);
    static base::Vector2Int MaxSize();
    static base::Vector2Int ReferenceSize();
    /// A scaled target's size: (nearest-even(scale × maximum)), at least 1.
    static base::Vector2Int ScaledSize(base::Vector2 scale);
    /// (reference over maximum) in x and y, the same for the previous in z and w.
    static base::Vector4 ScaleVector();

private:
    static base::Vector2Int s_Max;
    static base::Vector2Int s_Reference;
};

} // namespace HVN
