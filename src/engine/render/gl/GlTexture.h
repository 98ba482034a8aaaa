#pragma once

#include "engine/render/Texture.h"
#include "engine/render/gl/GlHandle.h"

#include <optional>
#include <utility>

namespace engine {

enum class TextureFormat;

/// A 2D texture object and the sampling state last given to it. Main thread only.
class GlTexture
{
public:
    bool Exists() const { return static_cast<bool>(m_Handle); }
    unsigned Name() const { return m_Handle.Name(); }

    /// Replaces the storage. Without pixels its contents are undefined.
    void Upload(int width, int height, TextureFormat format, const void* pixels);
    /// Immutable storage of a GL sized format with that many mip levels, as images and float targets need.
    void Allocate(int width, int height, unsigned sizedFormat, int levels);
    void Bind(FilterMode filter, TextureWrap wrap);

private:
    GlHandle m_Handle;
    std::optional<std::pair<FilterMode, TextureWrap>> m_Sampling;
    /// 32-bit floats are filtered only where the driver can.
    bool m_FullFloat = false;
    bool m_HasMips = false;
};

} // namespace engine
