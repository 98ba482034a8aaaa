#pragma once

#include "engine/assets/Asset.h"

namespace engine {

enum class FilterMode
{
    Point,
    Bilinear,
    /// Bilinear with mipmaps, for pictures that are shown much smaller than they are.
    Trilinear,
};

enum class TextureWrap
{
    Repeat,
    Clamp,
    Mirror,
};

/// Anything that a shader can sample. The uv origin is the bottom left. Main thread only.
class Texture : public Asset
{
public:
    static void RegisterType();

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    /// Brings the GPU's copy up to date and binds it to the active unit. For the renderer only.
    virtual void Bind() const = 0;
    /// Brings the GPU's copy up to date now, with the mip chain that its filter asks for, so that the first frame to
    /// draw it does not wait for that. Nothing without a GPU.
    virtual void Prepare() const {}

    FilterMode Filter = FilterMode::Bilinear;
    TextureWrap Wrap = TextureWrap::Clamp;

protected:
    int m_Width = 0;
    int m_Height = 0;
};

} // namespace engine
