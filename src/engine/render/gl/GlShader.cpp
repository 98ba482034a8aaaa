/*
 * Turns one shader source into a program for each variant that is asked for, and keeps the
 * results. Program() looks in its map and on a miss has Compile() put the text together from the
 * defines, the prelude and the source. A failure is kept as an empty entry, so it is not tried
 * again until the context changes.
 */
#include "engine/render/gl/GlShader.h"

#include "base/log/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/gl/GlDevice.h"

namespace engine {

const GlProgram* GlShader::Program(const ShaderVariant& variant)
{
    // Programs made in a closed context have lost their names, so all are dropped and compiled
    // again on demand.
    if (m_Context != GlDevice::ContextId()) {
        m_Context = GlDevice::ContextId();
        m_Programs.clear();
    }
    auto found = m_Programs.find(variant);
    if (found == m_Programs.end()) {
        found = m_Programs.emplace(variant, Compile(variant)).first;
    }
    return found->second ? &*found->second : nullptr;
}

std::optional<GlProgram> GlShader::Compile(const ShaderVariant& variant) const
{
    // GLSL wants the version before everything else, so the defines come after it.
    const std::string head = "#version 310 es\n" + Defines(variant);
    const auto stageText = [&](const char* stage, const std::string& body) {
        return head + "#define " + stage + "\n" + BuiltinShaders::kPrelude + "#line 1\n" + m_Source.Common + body;
    };
    try {
        return GlProgram(
            stageText("VERTEX", m_Source.Vertex.empty() ? BuiltinShaders::kStandardVertex : m_Source.Vertex),
            stageText("FRAGMENT", m_Source.Fragment));
    } catch (const ShaderCompileError& error) {
        LogError("Shader '" + m_Source.Name + "' does not compile: " + error.what());
        return std::nullopt;
    }
}

std::string GlShader::Defines(const ShaderVariant& variant) const
{
    std::string text;
    const auto defineIf = [&text](bool condition, const std::string& name) {
        if (condition) {
            text += "#define " + name + " 1\n";
        }
    };
    defineIf(true, "PASS_" + m_Source.Passes.at(variant.Pass).Name);
    defineIf(variant.Instanced, "INSTANCED");
    defineIf(variant.AlphaClip, "ALPHA_CLIP");
    for (std::size_t bit = 0; bit < m_Source.Keywords.size(); ++bit) {
        // Keywords of 5, binary 101, defines the first and third keyword.
        defineIf((variant.Keywords >> bit & 1) != 0, m_Source.Keywords[bit]);
    }
    return text;
}

} // namespace engine
