/*
 * Turns draw calls into OpenGL calls on the one device that belongs to the open context. For each
 * draw it picks the shader variant, hands over the values, settles the render state from pass,
 * material, call and batch, and then draws the mesh. The device remembers the state it last
 * applied and skips setting an equal one. Open must come after a context has been made current,
 * because the constructor already queries and configures it.
 */
#include "engine/render/gl/GlDevice.h"

#include "engine/host/DriverCache.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/CanvasDrawable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/VertexAttribute.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <array>

namespace engine {

namespace {

GlDevice* g_Device = nullptr;
unsigned g_ContextsOpened = 0;

const PropertyId kObjectToWorld("_ObjectToWorld");
const PropertyId kMainTex("_MainTex");
const PropertyId kZWrite("_ZWrite");
const PropertyId kStencil("_Stencil");
const PropertyId kStencilComp("_StencilComp");
const PropertyId kStencilOp("_StencilOp");

// Each keyword the material draws with sets the bit of its place in the shader's list: the first
// and third of three give 1 + 4 = 5. A variant without a program falls back to the error shader,
// instanced if the call is, and that may be null as well.
const GlProgram* ProgramFor(const DrawCall& call)
{
    const Shader& shader = *call.Surface->GetShader();
    ShaderVariant variant{.Pass = call.Pass,
                          .Instanced = !call.Instances.empty(),
                          .AlphaClip = call.Batch != nullptr && call.Batch->AlphaClip};
    const std::vector<std::string>& keywords = shader.Source().Keywords;
    for (std::size_t bit = 0; bit < keywords.size(); ++bit) {
        variant.Keywords |= call.Surface->DrawsWithKeyword(keywords[bit]) ? 1u << bit : 0;
    }
    if (const GlProgram* program = shader.Gpu().Program(variant)) {
        return program;
    }
    return Shader::Find(BuiltinShaders::kErrorName)->Gpu().Program({.Instanced = variant.Instanced});
}

// The call's own block goes before the material. An empty result means neither has the property,
// which lets callers keep the pass's value.
std::optional<int> FindSetting(const DrawCall& call, PropertyId name)
{
    if (call.Block != nullptr && call.Block->HasProperty(name)) {
        return call.Block->GetInt(name);
    }
    return call.Surface->HasProperty(name) ? std::optional(call.Surface->GetInt(name)) : std::nullopt;
}

/// A few values steer the first pass's render state, so that one shader serves materials that differ only in that.
void ApplyMaterialSettings(const DrawCall& call, RenderState& state)
{
    state.DepthWrite = FindSetting(call, kZWrite).value_or(state.DepthWrite) != 0;
    // The comparison decides whether the material replaces the pass's stencil state at all. A
    // reference or operation without it has no effect.
    if (const std::optional<int> compare = FindSetting(call, kStencilComp)) {
        state.Stencil = {.Compare = static_cast<CompareFunction>(*compare),
                         .Reference = static_cast<std::uint8_t>(FindSetting(call, kStencil).value_or(0)),
                         .Pass = static_cast<StencilOp>(FindSetting(call, kStencilOp).value_or(0))};
    }
}

// The order matters, as later steps override earlier ones: ignoring depth beats a material's
// _ZWrite, and a batch's stencil beats the material's.
RenderState StateFor(const DrawCall& call)
{
    RenderState state = call.Surface->GetShader()->Source().Passes.at(call.Pass).State;
    if (call.Pass == 0) {
        ApplyMaterialSettings(call, state);
    }
    if (call.IgnoresDepth) {
        state.DepthTest = CompareFunction::Always;
        state.DepthWrite = false;
    }
    if (call.Batch != nullptr) {
        state.Cull = CullMode::Off;
        // A batch can close colour writing but not reopen what the pass has closed.
        state.ColorWrite = state.ColorWrite && call.Batch->ColorWrite;
        if (call.Batch->Stencil.Compare != CompareFunction::Disabled) {
            state.Stencil = call.Batch->Stencil;
        }
    }
    // A mirroring transform turns the winding of every triangle around.
    if (state.Cull != CullMode::Off && call.MeshToWorld.Determinant() < 0) {
        // The glFrontFace setting stays fixed, so the culled side is swapped instead.
        state.Cull = state.Cull == CullMode::Back ? CullMode::Front : CullMode::Back;
    }
    return state;
}

void FillDrawValues(const DrawCall& call, ShaderValues& values)
{
    values.SetMatrix(kObjectToWorld, call.MeshToWorld);
    if (call.MainTexture != nullptr) {
        values.SetTexture(kMainTex, call.MainTexture);
    }
}

} // namespace

GlDevice::GlDevice() : m_DriverName(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
{
    glGetIntegerv(GL_MAX_SAMPLES, &m_MostSamples);
    glFrontFace(GL_CW);
    glDisable(GL_DITHER);
    // What a shader reads for a stream that the mesh does not have.
    glVertexAttrib4f(VertexAttribute::Color, 1, 1, 1, 1);
    glVertexAttrib3f(VertexAttribute::Normal, 0, 1, 0);
}

void GlDevice::Open()
{
    Close();
    // Never reset, so each context gets an id of its own: open, close and open again gives 2.
    // ContextId keeps 0 for no device.
    ++g_ContextsOpened;
    g_Device = new GlDevice();
    // The driver has opened its shader cache with the context.
    DriverCache::HoldMappedRoom();
}

void GlDevice::Close()
{
    delete g_Device;
    g_Device = nullptr;
}

GlDevice* GlDevice::Current()
{
    return g_Device;
}

unsigned GlDevice::ContextId()
{
    return g_Device != nullptr ? g_ContextsOpened : 0;
}

bool GlDevice::IsSoftware() const
{
    return m_DriverName.starts_with("llvmpipe") || m_DriverName.starts_with("softpipe");
}

void GlDevice::Clear(const std::optional<Color>& color)
{
    // The write masks hold for clearing too, and the default state has them all open.
    Apply({});
    if (color) {
        glClearColor(color->r, color->g, color->b, color->a);
    }
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (color ? GL_COLOR_BUFFER_BIT : 0));
}

int GlDevice::Draw(const DrawCall& call, const ShaderValues& view)
{
    const GlProgram* program = ProgramFor(call);
    if (program == nullptr) {
        return 0;
    }
    FillDrawValues(call, m_DrawValues);
    // Runs from the most specific values to the most general: this draw, its block, the material,
    // the view, the globals. The block may be null.
    const std::array<const ShaderValues*, 5> sources{&m_DrawValues, call.Block, call.Surface, &view,
                                                     &Shader::Globals()};
    program->Use(sources);
    // The member is reused by every draw, so a call without a main texture must not inherit the
    // last one's.
    m_DrawValues.Clear();

    Apply(StateFor(call));
    if (call.Scissor) {
        const Rect& clip = *call.Scissor;
        glEnable(GL_SCISSOR_TEST);
        // glScissor rejects negative sizes, so an inverted rectangle becomes an empty one that
        // hides the whole draw. Fractions are cut off: 10.9 becomes 10.
        glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(clip.y),
                  static_cast<GLsizei>(std::max(clip.width, 0.0f)), static_cast<GLsizei>(std::max(clip.height, 0.0f)));
    }
    const int triangles = call.Geometry->Gpu().Draw(call.SubMesh, call.Instances);
    if (call.Scissor) {
        // The scissor also limits glClear, so it must not outlast this draw.
        glDisable(GL_SCISSOR_TEST);
    }
    return triangles;
}

void GlDevice::Apply(const RenderState& state)
{
    // Compares only with what was last applied here, so render state has to be changed through
    // this method.
    if (m_State != state) {
        m_State = state;
        SetGlState(state);
    }
}

} // namespace engine
