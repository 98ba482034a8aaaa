#pragma once

#include "base/object/Ptr.h"
#include "engine/render/Texture.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class GlTarget;
class Texture2D;

/// What a render texture holds in each pixel. The float kinds need a driver that draws into floats, which
/// `RenderTexture::SupportsFormat` tells.
enum class RenderTextureFormat
{
    /// Four 8-bit channels.
    Default,
    /// Four 16-bit floats.
    ARGBHalf,
    /// Four 32-bit floats.
    ARGBFloat,
    /// Two 32-bit floats.
    RGFloat,
    RFloat,
    RGHalf,
    RHalf,
    /// One 8-bit channel.
    R8,
    /// Packed unsigned floats, 32 bits for the three channels.
    RGB111110Float,
    /// Depth alone, as a 32-bit float that shaders sample in r: cameras draw into it, and no colour is kept.
    Depth,
};

/// How to make a render texture. Sizes below 1 count as 1.
struct RenderTextureDescriptor
{
    int Width = 1;
    int Height = 1;
    RenderTextureFormat Format = RenderTextureFormat::Default;
    /// A depth buffer comes with a stencil buffer.
    bool HasDepth = false;
    /// Compute programs may bind it as an image. ES allows that only for some formats: not for RGFloat.
    bool RandomWrite = false;
    /// A chain of mip levels, brought up to date when it is sampled after drawing.
    bool UseMips = false;

    bool operator==(const RenderTextureDescriptor&) const = default;
};

/// A texture that cameras and blits draw into. It lives on the GPU only. Main thread only.
class RenderTexture : public Texture
{
public:
    /// A depth buffer comes with a stencil buffer; cameras want both, blits neither. Sizes below 1 count as 1.
    RenderTexture(int width, int height, bool hasDepth = false);
    explicit RenderTexture(const RenderTextureDescriptor& descriptor);
    ~RenderTexture() override;

    /// Whether the current driver draws into that format; true for all without a GL context.
    static bool SupportsFormat(RenderTextureFormat format);

    /// Takes a texture from the pool; its contents are undefined.
    static Ptr<RenderTexture> GetTemporary(int width, int height, bool hasDepth = false);
    static Ptr<RenderTexture> GetTemporary(RenderTextureDescriptor descriptor);
    /// Harmless for an empty pointer, and twice.
    static void ReleaseTemporary(const Ptr<RenderTexture>& texture);
    /// Frees the pooled textures that nobody has asked for in a while. Called once a frame.
    static void TrimPool();

    bool HasDepth() const { return m_Descriptor.HasDepth; }
    const RenderTextureDescriptor& Descriptor() const { return m_Descriptor; }
    RenderTextureFormat Format() const { return m_Descriptor.Format; }
    /// Frees the GPU's memory; drawing or sampling it again makes new memory, with undefined contents.
    void Release();

    /// None when nothing could be read: without a GL context, or when the driver refuses the read.
    Ptr<Texture2D> ReadPixels() const;
    /// Four floats for each pixel, bottom row first; none when nothing could be read, as above.
    std::optional<std::vector<float>> ReadFloats() const;

    void Bind() const override;
    /// For the renderer only.
    GlTarget& Gpu() const { return *m_Gpu; }

private:
    RenderTextureDescriptor m_Descriptor;
    std::unique_ptr<GlTarget> m_Gpu;
};

} // namespace engine
