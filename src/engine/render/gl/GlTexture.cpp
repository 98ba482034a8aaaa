/*
 * Keeps one GL texture object and the sampling parameters last set on it. Upload and Allocate give
 * it storage and forget the remembered sampling, so the next Bind sets filters and wraps again;
 * Bind then skips that work while the same pair is asked for. The flags for full floats and
 * existing mips, set with the storage, decide in Bind whether linear filtering and mip generation
 * apply.
 */
#include "engine/render/gl/GlTexture.h"

#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

namespace engine {

namespace {

GLint ToGl(TextureWrap wrap)
{
    switch (wrap) {
    case TextureWrap::Repeat:
        return GL_REPEAT;
    case TextureWrap::Mirror:
        return GL_MIRRORED_REPEAT;
    default:
        return GL_CLAMP_TO_EDGE;
    }
}

void SwizzleCoverageToAlpha()
{
    // A sampled coverage of 0.5 reads as (1, 1, 1, 0.5), so shaders can treat the texture as white
    // with alpha.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
}

} // namespace

void GlTexture::Upload(int width, int height, TextureFormat format, const void* pixels)
{
    if (!m_Handle) {
        m_Handle = GlHandle(GlHandle::Kind::Texture);
    }
    m_Sampling.reset();
    m_FullFloat = format == TextureFormat::RgbaFloat;
    m_HasMips = false;
    glBindTexture(GL_TEXTURE_2D, Name());
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte format 3 pixels wide
    // would be read as 4 bytes a row, and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    switch (format) {
    case TextureFormat::Rgba32:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        break;
    case TextureFormat::Alpha8:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        SwizzleCoverageToAlpha();
        break;
    case TextureFormat::RgbaFloat:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, pixels);
        break;
    }
}

void GlTexture::Allocate(int width, int height, unsigned sizedFormat, int levels)
{
    // Immutable storage cannot be replaced, only the object.
    m_Handle = GlHandle(GlHandle::Kind::Texture);
    m_Sampling.reset();
    m_FullFloat = sizedFormat == GL_RGBA32F || sizedFormat == GL_R32F || sizedFormat == GL_RG32F ||
                  sizedFormat == GL_DEPTH_COMPONENT32F;
    m_HasMips = levels > 1;
    glBindTexture(GL_TEXTURE_2D, Name());
    glTexStorage2D(GL_TEXTURE_2D, levels, sizedFormat, width, height);
}

void GlTexture::Bind(FilterMode filter, TextureWrap wrap)
{
    glBindTexture(GL_TEXTURE_2D, Name());
    if (m_Sampling == std::pair(filter, wrap)) {
        return;
    }
    m_Sampling = {filter, wrap};

    static const bool floatsFilter = epoxy_has_gl_extension("GL_OES_texture_float_linear");
    // Without the extension, a Trilinear request on 32-bit floats falls back to GL_NEAREST, and
    // hasMipmaps turns false with it.
    const bool linear = filter != FilterMode::Point && (!m_FullFloat || floatsFilter);
    const GLint plainFilter = linear ? GL_LINEAR : GL_NEAREST;
    const bool hasMipmaps = filter == FilterMode::Trilinear && linear;
    // Storage allocated with several levels is left alone here: whoever fills it must bring its
    // mips up to date.
    if (hasMipmaps && !m_HasMips) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, plainFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, hasMipmaps ? GL_LINEAR_MIPMAP_LINEAR : plainFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ToGl(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, ToGl(wrap));
}

} // namespace engine
