/*
 * Makes textures that the GPU draws into and recycles temporary ones through a pool. The
 * constructor turns a descriptor into a layout for a GlTarget, which does the work behind reading,
 * binding and freeing. GetTemporary takes a pooled texture with an equal descriptor or makes a new
 * one, ReleaseTemporary puts it back, and TrimPool ages what lies there. A texture handed out
 * leaves the pool, so nobody else gets it before it is released.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

constexpr int kFramesKeptInPool = 60;

// IdleFrames counts the TrimPool calls since the release. Taking the texture out drops the entry,
// so its next release starts again from 0.
struct PoolEntry
{
    Ptr<RenderTexture> Pooled;
    int IdleFrames = 0;
};

std::vector<PoolEntry>& Pool()
{
    static std::vector<PoolEntry> pool;
    return pool;
}

// The default format ends at 0, which the constructor passes on as it is or, for random writes,
// replaces with GL_RGBA8.
unsigned SizedFormat(RenderTextureFormat format)
{
    switch (format) {
    case RenderTextureFormat::ARGBHalf:
        return GL_RGBA16F;
    case RenderTextureFormat::ARGBFloat:
        return GL_RGBA32F;
    case RenderTextureFormat::RGFloat:
        return GL_RG32F;
    case RenderTextureFormat::RFloat:
        return GL_R32F;
    case RenderTextureFormat::RGHalf:
        return GL_RG16F;
    case RenderTextureFormat::RHalf:
        return GL_R16F;
    case RenderTextureFormat::R8:
        return GL_R8;
    case RenderTextureFormat::RGB111110Float:
        return GL_R11F_G11F_B10F;
    case RenderTextureFormat::Depth:
        return GL_DEPTH_COMPONENT32F;
    default:
        return 0;
    }
}

} // namespace

RenderTexture::RenderTexture(int width, int height, bool hasDepth)
    : RenderTexture(RenderTextureDescriptor{.Width = width, .Height = height, .HasDepth = hasDepth})
{}

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor)
    : m_Descriptor(descriptor), m_Gpu(std::make_unique<GlTarget>())
{
    // The clamped size goes into the descriptor too, because GetTemporary compares whole
    // descriptors: a request for 0 by 5 becomes 1 by 5 and finds a texture made that way.
    m_Width = m_Descriptor.Width = std::max(descriptor.Width, 1);
    m_Height = m_Descriptor.Height = std::max(descriptor.Height, 1);
    // Random writes need immutable storage, which the default format gets only when asked for.
    const unsigned format = SizedFormat(descriptor.Format);
    const bool depthOnly = descriptor.Format == RenderTextureFormat::Depth;
    m_Gpu->SetLayout({.Width = m_Width,
                      .Height = m_Height,
                      .HasDepth = descriptor.HasDepth && !depthOnly,
                      .ColorFormat = format == 0 && descriptor.RandomWrite ? GL_RGBA8 : format,
                      .Mips = descriptor.UseMips && !depthOnly,
                      .DepthOnly = depthOnly});
}

bool RenderTexture::SupportsFormat(RenderTextureFormat format)
{
    if (GlDevice::Current() == nullptr) {
        return true;
    }
    // Asked once and then kept, so it must stay below the check for a context.
    static const bool floats = epoxy_has_gl_extension("GL_EXT_color_buffer_float");
    switch (format) {
    case RenderTextureFormat::Default:
    case RenderTextureFormat::R8:
    case RenderTextureFormat::Depth:
        return true;
    default:
        return floats;
    }
}

void RenderTexture::Release()
{
    m_Gpu->Free();
}

std::optional<std::vector<float>> RenderTexture::ReadFloats() const
{
    // A read that got nothing says so: zeros in its place passed for a black picture.
    if (GlDevice::Current() == nullptr) {
        return std::nullopt;
    }
    return m_Gpu->ReadFloats();
}

// Defined here because the header only declares GlTarget, and the unique_ptr needs the whole type
// to delete it.
RenderTexture::~RenderTexture() = default;

Ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, bool hasDepth)
{
    return GetTemporary({.Width = width, .Height = height, .HasDepth = hasDepth});
}

Ptr<RenderTexture> RenderTexture::GetTemporary(RenderTextureDescriptor descriptor)
{
    descriptor.Width = std::max(descriptor.Width, 1);
    descriptor.Height = std::max(descriptor.Height, 1);
    const auto fitting =
        std::ranges::find_if(Pool(), [&](const PoolEntry& entry) { return entry.Pooled->Descriptor() == descriptor; });
    if (fitting == Pool().end()) {
        return New<RenderTexture>(descriptor);
    }
    // A pointer of its own, not a reference into the entry, which the erase destroys.
    const Ptr<RenderTexture> texture = fitting->Pooled;
    Pool().erase(fitting);
    // The descriptor does not cover filter and wrap, so the last user's choice would otherwise
    // carry over.
    texture->Filter = FilterMode::Bilinear;
    texture->Wrap = TextureWrap::Clamp;
    return texture;
}

void RenderTexture::ReleaseTemporary(const Ptr<RenderTexture>& texture)
{
    // A texture pooled twice could be handed to two users at once.
    if (texture && std::ranges::none_of(Pool(), [&](const PoolEntry& entry) { return entry.Pooled == texture; })) {
        Pool().push_back({texture});
    }
}

void RenderTexture::TrimPool()
{
    for (PoolEntry& entry : Pool()) {
        ++entry.IdleFrames;
    }
    // With a limit of 60, a texture outlasts 60 calls after its release and goes at the 61st.
    std::erase_if(Pool(), [](const PoolEntry& entry) { return entry.IdleFrames > kFramesKeptInPool; });
}

Ptr<Texture2D> RenderTexture::ReadPixels() const
{
    return GlDevice::Current() != nullptr ? m_Gpu->ReadPixels() : nullptr;
}

void RenderTexture::Bind() const
{
    m_Gpu->BindTexture(Filter, Wrap);
}

} // namespace engine
