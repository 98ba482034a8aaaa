#pragma once

#include "base/object/Ptr.h"
#include "engine/render/gl/GlHandle.h"
#include "engine/render/gl/GlTexture.h"

#include <optional>
#include <span>
#include <vector>

namespace engine {

class Texture2D;

/// Something to draw into and sample from: the frame, or a render texture. Its GL objects are made on first use.
/// Main thread only.
class GlTarget
{
public:
    GlTarget() = default;

    struct Layout
    {
        int Width = 1;
        int Height = 1;
        bool HasDepth = false;
        /// Above 1, drawing goes to a multisampled buffer that is resolved when the picture is needed.
        int Samples = 1;
        /// The GL sized format of the colour; 0 is 8-bit RGBA.
        unsigned ColorFormat = 0;
        /// A full chain of mip levels, brought up to date whenever it is sampled after a change.
        bool Mips = false;
        /// Depth alone, in a texture that can be sampled; `ColorFormat` is then the depth's format.
        bool DepthOnly = false;

        bool operator==(const Layout&) const = default;
    };

    /// A change discards the contents.
    void SetLayout(const Layout& layout);
    int Width() const { return m_Layout.Width; }
    int Height() const { return m_Layout.Height; }

    /// Makes it the target of the draws that follow.
    void BindForDrawing();
    void BindTexture(FilterMode filter, TextureWrap wrap);
    /// Binds the colour to an image unit of compute programs. Needs a colour format other than the default.
    void BindImage(int unit);
    /// None when the read fails.
    Ptr<Texture2D> ReadPixels();
    /// Four floats for each pixel, bottom row first, whatever the colour format; none when the read fails.
    std::optional<std::vector<float>> ReadFloats();
    /// Frees the GL objects; the next use makes them again, with undefined contents.
    void Free() { *this = GlTarget(m_Layout); }
    void CopyTo(GlTarget& destination);
    /// Into face 0 to 5 (+X, -X, +Y, -Y, +Z, -Z) of a cube map texture whose faces are `size` square.
    void CopyToCubeFace(unsigned cubeTexture, int face, int size);
    /// The texture that holds the picture, for drawing into several targets at once; made when missing.
    unsigned ColorTexture();
    /// Binds a framebuffer that draws into the colour of each target at once, output i into target i, with the depth
    /// buffer of `depth` when that has one. The framebuffer lives as long as the handle; the size is the first's.
    static GlHandle BindTogether(std::span<GlTarget* const> colors, GlTarget* depth);
    void CopyToWindow(int width, int height);

private:
    explicit GlTarget(const Layout& layout) : m_Layout(layout) {}
    void CreateIfMissing();
    GlHandle Attach(unsigned attachment, unsigned format) const;
    /// Leaves the finished picture in the texture.
    void Resolve();
    void CopyToBoundTarget(int width, int height);
    /// Binds the framebuffer for reading and tells whether it can be read.
    bool ReadyToRead();

    Layout m_Layout;
    GlTexture m_Color;
    GlHandle m_Framebuffer;
    GlHandle m_DepthStencil;
    GlHandle m_SampledColor;
    GlHandle m_SampledFramebuffer;
    bool m_Unresolved = false;
    bool m_MipsStale = false;
};

} // namespace engine
