#pragma once

#include "base/object/Ptr.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine {

class GlTarget;
class Texture2D;

/// A texture that cameras and blits draw into. It lives on the GPU only. Main thread only.
class RenderTexture : public Texture
{
public:
    /// A depth buffer comes with a stencil buffer; cameras want both, blits neither. Sizes below 1 count as 1.
    RenderTexture(int width, int height, bool hasDepth = false);
    ~RenderTexture() override;

    /// Takes a texture from the pool; its contents are undefined.
    static Ptr<RenderTexture> GetTemporary(int width, int height, bool hasDepth = false);
    /// Harmless for an empty pointer, and twice.
    static void ReleaseTemporary(const Ptr<RenderTexture>& texture);
    /// Frees the pooled textures that nobody has asked for in a while. Called once a frame.
    static void TrimPool();

    bool HasDepth() const { return m_HasDepth; }
    /// Transparent black when there is no GL context.
    Ptr<Texture2D> ReadPixels() const;

    void Bind() const override;
    /// For the renderer only.
    GlTarget& Gpu() const { return *m_Gpu; }

private:
    bool m_HasDepth;
    std::unique_ptr<GlTarget> m_Gpu;
};

} // namespace engine
