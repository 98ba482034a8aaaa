#pragma once

#include "engine/assets/Asset.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderValues.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A shader with values and keywords. It starts with the defaults that the shader declares. Main thread only.
class Material : public Asset, public ShaderValues
{
public:
    Material();
    explicit Material(Ptr<Shader> shader);
    /// An unknown name is logged, and the material draws in magenta.
    explicit Material(std::string_view shaderName);
    static void RegisterType();

    /// The one shared material of a shader, with its defaults: `Material::Default(Shader::kUi)`.
    static const Ptr<Material>& Default(std::string_view shaderName);
    Ptr<Material> Copy() const;

    /// Never empty: a missing shader is replaced by one that draws in magenta.
    const Ptr<Shader>& GetShader() const { return m_Shader; }
    /// Keeps the values that are set.
    void SetShader(Ptr<Shader> shader);

    /// "_Color".
    Color MainColor() const;
    void SetMainColor(const Color& color);
    /// "_MainTex".
    Ptr<Texture> MainTexture() const;
    void SetMainTexture(Ptr<Texture> texture);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    /// Whether the keyword is on here or globally.
    bool DrawsWithKeyword(std::string_view keyword) const;

    /// The shader's queue, unless one was set.
    int Queue() const;

private:
    void SetShaderByName(const std::string& name);

    /// Kept apart from the shader, so that a material whose shader is missing is still stored as it was written.
    std::string m_ShaderName;
    Ptr<Shader> m_Shader;
    std::vector<std::string> m_Keywords;
    std::optional<int> m_Queue;
};

} // namespace engine
