/*
 * Translates a RenderState into GL calls. The enumerations for comparisons and stencil operations
 * index tables, so the order of a table must match that of its enumerators.
 */
#include "engine/render/gl/GlState.h"

#include <epoxy/gl.h>

#include <array>

namespace engine {

namespace {

/// Content can put any number into these enumerations; one out of range counts as the first.
template <class Enum, std::size_t Count>
GLenum Lookup(const std::array<GLenum, Count>& table, Enum value)
{
    // A negative number becomes a huge one in this cast, so the single test below catches both
    // ends.
    const auto index = static_cast<std::size_t>(value);
    return table[index < Count ? index : 0];
}

GLenum ToGl(CompareFunction compare)
{
    constexpr std::array<GLenum, 9> kTable{GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                           GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return Lookup(kTable, compare);
}

GLenum ToGl(StencilOp operation)
{
    constexpr std::array<GLenum, 6> kTable{GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
    return Lookup(kTable, operation);
}

void SetEnabled(GLenum capability, bool enabled)
{
    enabled ? glEnable(capability) : glDisable(capability);
}

void SetBlend(BlendMode mode)
{
    SetEnabled(GL_BLEND, mode != BlendMode::Off);
    switch (mode) {
    case BlendMode::Off:
        break;
    case BlendMode::Alpha:
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75, where the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Premultiplied:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        // The last two factors leave the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case BlendMode::Multiply:
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
        break;
    }
}

void SetStencil(const StencilState& stencil)
{
    SetEnabled(GL_STENCIL_TEST, stencil.Compare != CompareFunction::Disabled);
    glStencilFunc(ToGl(stencil.Compare), stencil.Reference, stencil.ReadMask);
    // The operation applies only where both the stencil and the depth test pass; a failure of
    // either keeps the stored value.
    glStencilOp(GL_KEEP, GL_KEEP, ToGl(stencil.Pass));
    glStencilMask(stencil.WriteMask);
}

} // namespace

void SetGlState(const RenderState& state)
{
    SetBlend(state.Blend);
    SetStencil(state.Stencil);
    SetEnabled(GL_CULL_FACE, state.Cull != CullMode::Off);
    glCullFace(state.Cull == CullMode::Front ? GL_FRONT : GL_BACK);
    // GL writes no depth while the test is off, so a state that writes depth keeps it on even if
    // every fragment passes.
    SetEnabled(GL_DEPTH_TEST, state.DepthWrite || ToGl(state.DepthTest) != GL_ALWAYS);
    glDepthFunc(ToGl(state.DepthTest));
    glDepthMask(state.DepthWrite);
    glColorMask(state.ColorWrite, state.ColorWrite, state.ColorWrite, state.ColorWrite);
}

} // namespace engine
