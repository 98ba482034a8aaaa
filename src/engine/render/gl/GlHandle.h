#pragma once

namespace engine {

/// Owns the name of one GL object, without exposing the GL headers. A name that belongs to a context which has since
/// closed reads as 0, so its owner simply makes the object again. Main thread only.
class GlHandle
{
public:
    enum class Kind
    {
        Buffer,
        VertexArray,
        Texture,
        Renderbuffer,
        Framebuffer,
        Program,
    };

    GlHandle() = default;
    /// Makes a new object in the current context.
    explicit GlHandle(Kind kind);
    GlHandle(GlHandle&& other) noexcept;
    GlHandle& operator=(GlHandle&& other) noexcept;
    ~GlHandle();

    unsigned Name() const;
    explicit operator bool() const { return Name() != 0; }

private:
    void Delete();

    Kind m_Kind = Kind::Buffer;
    unsigned m_Name = 0;
    unsigned m_Context = 0;
};

} // namespace engine
