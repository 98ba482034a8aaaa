/*
 * Holds the six faces in one GL texture made on demand: CopyFace and Bind both go through
 * Gpu::Bind, which creates the storage at the size fixed by the constructor. Release drops the
 * handle alone, so the object stays usable and the next of those calls starts with new storage.
 */
#include "engine/render/Cubemap.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlHandle.h"
#include "engine/render/gl/GlTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

struct Cubemap::Gpu
{
    GlHandle Texture;

    /// Makes the storage on first use, and binds it to the active unit.
    void Bind(int size)
    {
        if (!Texture) {
            Texture = GlHandle(GlHandle::Kind::Texture);
            glBindTexture(GL_TEXTURE_CUBE_MAP, Texture.Name());
            // This call fixes size and format for the life of the texture name, so another size
            // would need a new texture.
            glTexStorage2D(GL_TEXTURE_CUBE_MAP, 1, GL_RGBA16F, size, size);
            glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R}) {
                glTexParameteri(GL_TEXTURE_CUBE_MAP, axis, GL_CLAMP_TO_EDGE);
            }
            return;
        }
        glBindTexture(GL_TEXTURE_CUBE_MAP, Texture.Name());
    }
};

Cubemap::Cubemap(int size) : m_Gpu(std::make_unique<Gpu>())
{
    m_Width = m_Height = std::max(size, 1);
    Filter = FilterMode::Bilinear;
}

Cubemap::~Cubemap() = default;

void Cubemap::CopyFace(const RenderTexture& source, Face face)
{
    if (GlDevice::Current() == nullptr) {
        return;
    }
    GLint unit = 0;
    // Gpu::Bind changes the cube binding of the active unit, so the caller's binding is read first
    // and put back before the copy.
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &unit);
    m_Gpu->Bind(m_Width);
    glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(unit));
    source.Gpu().CopyToCubeFace(m_Gpu->Texture.Name(), static_cast<int>(face), m_Width);
}

void Cubemap::Release()
{
    m_Gpu->Texture = GlHandle();
}

void Cubemap::Bind() const
{
    m_Gpu->Bind(m_Width);
}

} // namespace engine
