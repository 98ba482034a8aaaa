#pragma once

#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "engine/render/ShaderValues.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GlShader;
struct ShaderSource;

/// A named GLSL source with passes, keywords and default values; docs/rendering.md describes the format.
/// Programs are compiled when first drawn with. Main thread only.
class Shader : public Object
{
public:
    /// The shaders built into the engine. Each multiplies "_MainTex", "_Color" and the vertex colour.
    static constexpr std::string_view kUi = "UI/Default";
    static constexpr std::string_view kSprite = "Sprites/Default";
    static constexpr std::string_view kUnlit = "Unlit/Opaque";
    static constexpr std::string_view kUnlitTransparent = "Unlit/Transparent";
    static constexpr std::string_view kParticleAlpha = "Particles/Alpha";
    static constexpr std::string_view kParticleAdditive = "Particles/Additive";

    /// Where the content's shaders lie in the read-only folder.
    static constexpr std::string_view kShippedFolder = "Shaders";

    explicit Shader(ShaderSource source);
    ~Shader() override;

    /// Looks among the built-in, the added and the shipped shaders. Empty for an unknown name.
    static Ptr<Shader> Find(std::string_view name);
    /// Makes a shader findable, in place of any of the same name. Throws ShaderSyntaxError.
    static Ptr<Shader> Add(std::string_view text);
    /// The same for a shader whose includes lie below the folder.
    static Ptr<Shader> Add(std::string_view text, std::string_view includeFolder);
    /// Adds every *.glsl file below the folder, whose includes lie below it too, and logs those that are malformed.
    static void AddFolder(std::string_view folder);

    /// The values of last resort, shared by all shaders.
    static ShaderValues& Globals();
    static void SetGlobalKeyword(std::string_view keyword, bool enabled);
    static bool IsGlobalKeywordEnabled(std::string_view keyword);

    const std::string& Name() const;
    int PassCount() const;
    /// Passes of a higher detail level than this are not drawn; a negative one, the default, draws them all.
    int MaximumLOD() const { return m_MaximumLod; }
    void SetMaximumLOD(int lod) { m_MaximumLod = lod; }
    const ShaderSource& Source() const { return *m_Source; }
    /// The compiled programs. For the renderer only.
    GlShader& Gpu() const { return *m_Gpu; }

private:
    std::unique_ptr<const ShaderSource> m_Source;
    std::unique_ptr<GlShader> m_Gpu;
    int m_MaximumLod = -1;
};

} // namespace engine
