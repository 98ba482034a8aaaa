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
    glBindTexture(GL_TEXTURE_2D, Name());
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

void GlTexture::Bind(FilterMode filter, TextureWrap wrap)
{
    glBindTexture(GL_TEXTURE_2D, Name());
    if (m_Sampling == std::pair(filter, wrap)) {
        return;
    }
    m_Sampling = {filter, wrap};

    const GLint plainFilter = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const bool hasMipmaps = filter == FilterMode::Trilinear;
    if (hasMipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, plainFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, hasMipmaps ? GL_LINEAR_MIPMAP_LINEAR : plainFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, ToGl(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, ToGl(wrap));
}

} // namespace engine
