/*
 * Holds the GL objects of a render target and makes them on first use, through CreateIfMissing().
 * With several samples, draws go to m_SampledFramebuffer, and Resolve() copies the result to
 * m_Framebuffer, whose colour texture is what gets sampled, read or copied. BindForDrawing() marks
 * that copy as due, and Resolve() makes it only then. The mip chain is handled alike: writing
 * marks it stale, and BindTexture() rebuilds it.
 */
#include "engine/render/gl/GlTarget.h"

#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

namespace engine {

namespace {

/// Puts back the framebuffer that was being drawn to, since a target may be made or resolved in the middle of a draw.
class DrawBindingGuard
{
public:
    DrawBindingGuard() { glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_Previous); }
    // This target name sets the read binding too, so callers must bind their read framebuffer
    // after a guard has ended.
    ~DrawBindingGuard() { glBindFramebuffer(GL_FRAMEBUFFER, m_Previous); }

private:
    GLint m_Previous = 0;
};

/// Puts back the texture of the active unit: a target is made on first use, which may come while the units are being
/// bound for a draw or a dispatch.
class TextureBindingGuard
{
public:
    TextureBindingGuard() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_Previous); }
    ~TextureBindingGuard() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_Previous)); }

private:
    GLint m_Previous = 0;
};

GlHandle BindNewFramebuffer()
{
    GlHandle framebuffer(GlHandle::Kind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Name());
    return framebuffer;
}

} // namespace

void GlTarget::SetLayout(const Layout& layout)
{
    // An equal layout keeps the picture; any change drops all objects, and the next use makes new
    // ones.
    if (layout != m_Layout) {
        *this = GlTarget();
        m_Layout = layout;
    }
}

void GlTarget::BindForDrawing()
{
    CreateIfMissing();
    m_MipsStale = m_Layout.Mips;
    m_Unresolved = static_cast<bool>(m_SampledFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Unresolved ? m_SampledFramebuffer.Name() : m_Framebuffer.Name());
    glViewport(0, 0, Width(), Height());
}

void GlTarget::BindTexture(FilterMode filter, TextureWrap wrap)
{
    Resolve();
    // ES cannot filter plain depth values linearly, so the requested filter is ignored.
    if (m_Layout.DepthOnly) {
        m_Color.Bind(FilterMode::Point, wrap);
        return;
    }
    if (!m_Layout.Mips) {
        // There is only one level here, so every filter but Point is bound as Bilinear.
        m_Color.Bind(filter == FilterMode::Point ? FilterMode::Point : FilterMode::Bilinear, wrap);
        return;
    }
    m_Color.Bind(filter, wrap);
    // It must follow the Bind above, as GL builds the chain for the bound texture. Several binds
    // after one draw build it once.
    if (std::exchange(m_MipsStale, false)) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

void GlTarget::BindImage(int unit)
{
    CreateIfMissing();
    // The image is bound for writing as well, so the smaller levels can no longer be relied on.
    m_MipsStale = m_Layout.Mips;
    glBindImageTexture(unit, m_Color.Name(), 0, GL_FALSE, 0, GL_READ_WRITE, m_Layout.ColorFormat);
}

std::optional<std::vector<float>> GlTarget::ReadFloats()
{
    Resolve();
    if (!ReadyToRead()) {
        return std::nullopt;
    }
    std::vector<float> pixels(static_cast<std::size_t>(Width()) * Height() * 4);
    // A format of 0 means 8-bit RGBA, which ES reads as bytes rather than floats; 255 becomes 1.0
    // and 51 becomes 0.2.
    if (m_Layout.ColorFormat == 0) {
        std::vector<std::uint8_t> bytes(pixels.size());
        glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::ranges::transform(bytes, pixels.begin(), [](std::uint8_t byte) { return byte / 255.0f; });
    } else {
        glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_FLOAT, pixels.data());
    }
    // A depth-only target ends here with no result: its read buffer is GL_NONE, so the read raises
    // an error.
    if (glGetError() != GL_NO_ERROR) {
        return std::nullopt;
    }
    return pixels;
}

Ptr<Texture2D> GlTarget::ReadPixels()
{
    Resolve();
    if (!ReadyToRead()) {
        return nullptr;
    }
    const auto picture = New<Texture2D>(Width(), Height());
    glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, picture->EditBytes().data());
    if (glGetError() != GL_NO_ERROR) {
        return nullptr;
    }
    return picture;
}

// Leaves m_Framebuffer bound for reading. The callers resolve first, since glReadPixels cannot
// read a multisampled framebuffer.
bool GlTarget::ReadyToRead()
{
    // Errors left by earlier calls are cleared, so that the check after the read sees only the read's own.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer.Name());
    return glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlTarget::CopyTo(GlTarget& destination)
{
    const DrawBindingGuard guard;
    destination.CreateIfMissing();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination.m_Framebuffer.Name());
    CopyToBoundTarget(destination.Width(), destination.Height());
}

void GlTarget::CopyToCubeFace(unsigned cubeTexture, int face, int size)
{
    const DrawBindingGuard guard;
    Resolve();
    // Declared after the guard, so it is deleted first and the guard then restores the earlier
    // binding.
    const GlHandle framebuffer = BindNewFramebuffer();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, cubeTexture, 0);
    CopyToBoundTarget(size, size);
}

void GlTarget::CopyToWindow(int width, int height)
{
    // Framebuffer 0 is the window's own. No guard is used, so it stays bound for drawing.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    CopyToBoundTarget(width, height);
}

void GlTarget::CopyToBoundTarget(int width, int height)
{
    // This comes before the read binding because the guards inside it would replace that binding
    // when they end. They put the caller's draw framebuffer back.
    Resolve();
    const bool sameSize = width == Width() && height == Height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer.Name());
    // Equal sizes copy pixel for pixel; otherwise, as from 800x600 to 400x300, the picture is
    // scaled smoothly.
    glBlitFramebuffer(0, 0, Width(), Height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
}

unsigned GlTarget::ColorTexture()
{
    Resolve();
    return m_Color.Name();
}

// Joins the textures of several targets in a new framebuffer, which the caller owns and must keep
// for as long as it draws: deleting a bound framebuffer unbinds it.
GlHandle GlTarget::BindTogether(std::span<GlTarget* const> colors, GlTarget* depth)
{
    std::vector<GLenum> buffers;
    std::vector<unsigned> textures;
    for (GlTarget* color : colors) {
        // ColorTexture() also settles a pending resolve, which would otherwise later copy old
        // samples over what is drawn here.
        textures.push_back(color->ColorTexture());
        color->m_MipsStale = color->m_Layout.Mips;
    }
    // The name is 0 if there is no target or it has no depth-stencil buffer, and then none is
    // attached.
    const unsigned depthBuffer = depth != nullptr ? (depth->CreateIfMissing(), depth->m_DepthStencil.Name()) : 0;
    GlHandle framebuffer = BindNewFramebuffer();
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const auto attachment = static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i);
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, textures[i], 0);
        buffers.push_back(attachment);
    }
    if (depthBuffer != 0) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    }
    // A new framebuffer draws to its first attachment only, so the others have to be listed.
    glDrawBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    if (!colors.empty()) {
        glViewport(0, 0, colors.front()->Width(), colors.front()->Height());
    }
    return framebuffer;
}

void GlTarget::CreateIfMissing()
{
    // This handle stands for all the others: it reads as false before the first use and after its
    // context has closed.
    if (m_Framebuffer) {
        return;
    }
    const DrawBindingGuard guard;
    const TextureBindingGuard textureGuard;
    if (m_Layout.DepthOnly) {
        m_Color.Allocate(Width(), Height(), m_Layout.ColorFormat, 1);
        m_Framebuffer = BindNewFramebuffer();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_Color.Name(), 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        return;
    }
    if (m_Layout.ColorFormat == 0 && !m_Layout.Mips) {
        m_Color.Upload(Width(), Height(), TextureFormat::Rgba32, nullptr);
    } else {
        const unsigned format = m_Layout.ColorFormat != 0 ? m_Layout.ColorFormat : GL_RGBA8;
        // The chain runs down to a single pixel: 256x100 gives 9 levels, from 256 to 1.
        const int levels = m_Layout.Mips ? std::bit_width(static_cast<unsigned>(std::max(Width(), Height()))) : 1;
        m_Color.Allocate(Width(), Height(), format, levels);
    }
    m_Framebuffer = BindNewFramebuffer();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Color.Name(), 0);
    if (m_Layout.Samples > 1) {
        m_SampledFramebuffer = BindNewFramebuffer();
        m_SampledColor = Attach(GL_COLOR_ATTACHMENT0, GL_RGBA8);
    }
    // Attach() works on the framebuffer bound last, so depth goes to the sampled one if there is
    // one, else to m_Framebuffer. Moving this above the block for samples would attach it to the
    // wrong one.
    if (m_Layout.HasDepth) {
        m_DepthStencil = Attach(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8);
    }
}

GlHandle GlTarget::Attach(unsigned attachment, unsigned format) const
{
    GlHandle buffer(GlHandle::Kind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.Name());
    // Colour and depth both get their count here, since a framebuffer is incomplete if they
    // differ. Zero means plain storage.
    const int samples = m_Layout.Samples > 1 ? m_Layout.Samples : 0;
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, Width(), Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.Name());
    return buffer;
}

void GlTarget::Resolve()
{
    CreateIfMissing();
    if (!m_Unresolved) {
        return;
    }
    m_Unresolved = false;
    const DrawBindingGuard guard;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_SampledFramebuffer.Name());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Framebuffer.Name());
    // Both rectangles are the same because a resolve cannot scale in ES; CopyToBoundTarget()
    // scales afterwards, from the resolved picture.
    glBlitFramebuffer(0, 0, Width(), Height(), 0, 0, Width(), Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

} // namespace engine
