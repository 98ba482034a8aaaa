#pragma once

#include "base/object/Ptr.h"
#include "engine/render/gl/GlHandle.h"
#include "engine/render/gl/GlTexture.h"

namespace engine {

class Texture2D;

/// Something to draw into and sample from: the frame, or a render texture. Its GL objects are made on first use.
/// Main thread only.
class GlTarget
{
public:
    struct Layout
    {
        int Width = 1;
        int Height = 1;
        bool HasDepth = false;
        /// Above 1, drawing goes to a multisampled buffer that is resolved when the picture is needed.
        int Samples = 1;

        bool operator==(const Layout&) const = default;
    };

    /// A change discards the contents.
    void SetLayout(const Layout& layout);
    int Width() const { return m_Layout.Width; }
    int Height() const { return m_Layout.Height; }

    /// Makes it the target of the draws that follow.
    void BindForDrawing();
    void BindTexture(FilterMode filter, TextureWrap wrap);
    Ptr<Texture2D> ReadPixels();
    void CopyTo(GlTarget& destination);
    void CopyToWindow(int width, int height);

private:
    void CreateIfMissing();
    GlHandle Attach(unsigned attachment, unsigned format) const;
    /// Leaves the finished picture in the texture.
    void Resolve();
    void CopyToBoundTarget(int width, int height);

    Layout m_Layout;
    GlTexture m_Color;
    GlHandle m_Framebuffer;
    GlHandle m_DepthStencil;
    GlHandle m_SampledColor;
    GlHandle m_SampledFramebuffer;
    bool m_Unresolved = false;
};

} // namespace engine
