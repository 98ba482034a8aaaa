#include "engine/render/RenderTexture.h"

#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlTarget.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

constexpr int kFramesKeptInPool = 60;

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

} // namespace

RenderTexture::RenderTexture(int width, int height, bool hasDepth)
    : m_HasDepth(hasDepth), m_Gpu(std::make_unique<GlTarget>())
{
    m_Width = std::max(width, 1);
    m_Height = std::max(height, 1);
    m_Gpu->SetLayout({.Width = m_Width, .Height = m_Height, .HasDepth = hasDepth});
}

RenderTexture::~RenderTexture() = default;

Ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, bool hasDepth)
{
    const auto fitting = std::ranges::find_if(Pool(), [&](const PoolEntry& entry) {
        return entry.Pooled->Width() == width && entry.Pooled->Height() == height &&
               entry.Pooled->HasDepth() == hasDepth;
    });
    if (fitting == Pool().end()) {
        return New<RenderTexture>(width, height, hasDepth);
    }
    const Ptr<RenderTexture> texture = fitting->Pooled;
    Pool().erase(fitting);
    texture->Filter = FilterMode::Bilinear;
    texture->Wrap = TextureWrap::Clamp;
    return texture;
}

void RenderTexture::ReleaseTemporary(const Ptr<RenderTexture>& texture)
{
    if (texture && std::ranges::none_of(Pool(), [&](const PoolEntry& entry) { return entry.Pooled == texture; })) {
        Pool().push_back({texture});
    }
}

void RenderTexture::TrimPool()
{
    for (PoolEntry& entry : Pool()) {
        ++entry.IdleFrames;
    }
    std::erase_if(Pool(), [](const PoolEntry& entry) { return entry.IdleFrames > kFramesKeptInPool; });
}

Ptr<Texture2D> RenderTexture::ReadPixels() const
{
    return GlDevice::Current() != nullptr ? m_Gpu->ReadPixels() : New<Texture2D>(m_Width, m_Height);
}

void RenderTexture::Bind() const
{
    m_Gpu->BindTexture(Filter, Wrap);
}

} // namespace engine
