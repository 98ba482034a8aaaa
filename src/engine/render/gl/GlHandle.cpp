/*
 * Makes, moves and deletes GL objects, each handle stamped with the id of the context in which its
 * object was made. Name() compares that stamp with the current context, and Delete() asks Name()
 * before it calls GL, so a handle that outlives its context frees nothing.
 */
#include "engine/render/gl/GlHandle.h"

#include "engine/render/gl/GlDevice.h"

#include <epoxy/gl.h>

#include <utility>

namespace engine {

GlHandle::GlHandle(Kind kind) : m_Kind(kind), m_Context(GlDevice::ContextId())
{
    switch (kind) {
    case Kind::Buffer:
        glGenBuffers(1, &m_Name);
        break;
    case Kind::VertexArray:
        glGenVertexArrays(1, &m_Name);
        break;
    case Kind::Texture:
        glGenTextures(1, &m_Name);
        break;
    case Kind::Renderbuffer:
        glGenRenderbuffers(1, &m_Name);
        break;
    case Kind::Framebuffer:
        glGenFramebuffers(1, &m_Name);
        break;
    case Kind::Program:
        m_Name = glCreateProgram();
        break;
    }
}

GlHandle::GlHandle(GlHandle&& other) noexcept
    : m_Kind(other.m_Kind), m_Name(std::exchange(other.m_Name, 0)), m_Context(other.m_Context)
{}

GlHandle& GlHandle::operator=(GlHandle&& other) noexcept
{
    if (this != &other) {
        // The old object must go first, since the lines below overwrite its name, kind and
        // context.
        Delete();
        m_Kind = other.m_Kind;
        m_Name = std::exchange(other.m_Name, 0);
        m_Context = other.m_Context;
    }
    return *this;
}

GlHandle::~GlHandle()
{
    Delete();
}

unsigned GlHandle::Name() const
{
    // Another context may hand out the same number for a different object, so a stale name must
    // not reach GL.
    return m_Context == GlDevice::ContextId() ? m_Name : 0;
}

// Leaves m_Name as it is: the caller must overwrite it or be going away.
void GlHandle::Delete()
{
    if (Name() == 0) {
        return;
    }
    switch (m_Kind) {
    case Kind::Buffer:
        glDeleteBuffers(1, &m_Name);
        break;
    case Kind::VertexArray:
        glDeleteVertexArrays(1, &m_Name);
        break;
    case Kind::Texture:
        glDeleteTextures(1, &m_Name);
        break;
    case Kind::Renderbuffer:
        glDeleteRenderbuffers(1, &m_Name);
        break;
    case Kind::Framebuffer:
        glDeleteFramebuffers(1, &m_Name);
        break;
    case Kind::Program:
        glDeleteProgram(m_Name);
        break;
    }
}

} // namespace engine
