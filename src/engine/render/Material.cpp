/*
 * Pairs a shader with the values and keywords it is drawn with. However the shader is chosen, the
 * choice ends in SetShader, which puts the error shader in place of a missing one and then fills
 * in declared defaults around the values already there. The shader's name is stored beside the
 * pointer, and it is the name that reflection reads and writes.
 */
#include "engine/render/Material.h"

#include "base/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/ShaderSource.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

const PropertyId kColor("_Color");
const PropertyId kMainTex("_MainTex");

template <class T>
using Named = std::map<std::string, T>;

template <class T>
Named<T> ValuesOfKind(const Material& material)
{
    // Entries of every type share one list, so each reflected property picks out its own type and
    // skips the others.
    Named<T> values;
    for (const auto& [name, value] : material.Entries()) {
        if (const T* held = std::get_if<T>(&value)) {
            values.emplace(name.Name(), *held);
        }
    }
    return values;
}

template <class T>
void SetValues(Material& material, const Named<T>& values)
{
    for (const auto& [name, value] : values) {
        material.Set(name, value);
    }
}

/// Colours are held as vectors: content may write them, but they are read back under "Vectors".
Named<Color> NoColors(const Material&)
{
    return {};
}

void SetColors(Material& material, const Named<Color>& colors)
{
    for (const auto& [name, color] : colors) {
        material.SetColor(name, color);
    }
}

} // namespace

// With no shader given, the material starts on the error shader and an empty name.
Material::Material() : Material(Ptr<Shader>()) {}

Material::Material(Ptr<Shader> shader)
{
    SetShader(std::move(shader));
}

Material::Material(std::string_view shaderName)
{
    SetShaderByName(std::string(shaderName));
}

void Material::RegisterType()
{
    Reflect<Material, Asset>("Material")
        .Property(
            "Shader", [](const Material& material) { return material.m_ShaderName; }, &Material::SetShaderByName)
        .Property("Floats", &ValuesOfKind<float>, &SetValues<float>)
        .Property("Colors", &NoColors, &SetColors)
        .Property("Vectors", &ValuesOfKind<Vector4>, &SetValues<Vector4>)
        .Property("Textures", &ValuesOfKind<Ptr<Texture>>, &SetValues<Ptr<Texture>>)
        .Field("Keywords", &Material::m_Keywords)
        .Field("Queue", &Material::m_Queue);
}

const Ptr<Material>& Material::Default(std::string_view shaderName)
{
    // The map's entries don't move as others are added, so the returned reference stays good.
    // Everyone who asks for the same name gets the same object, so a change to it shows
    // everywhere; take a Copy to vary it.
    static std::map<std::string, Ptr<Material>, std::less<>> materials;
    auto found = materials.find(shaderName);
    if (found == materials.end()) {
        found = materials.emplace(shaderName, New<Material>(shaderName)).first;
        found->second->Name = shaderName;
    }
    return found->second;
}

Ptr<Material> Material::Copy() const
{
    return New<Material>(*this);
}

void Material::SetShader(Ptr<Shader> shader)
{
    m_ShaderName = shader ? shader->Name() : "";
    m_Shader = shader ? std::move(shader) : Shader::Find(BuiltinShaders::kErrorName);
    // Only gaps are filled. If the material already has _Color set to red and the new shader
    // declares it white, it stays red, while a property it lacks takes the declared default.
    // Values the new shader doesn't declare are kept too.
    for (const auto& [name, value] : m_Shader->Source().Defaults.Entries()) {
        if (!HasProperty(name)) {
            Set(name, value);
        }
    }
}

void Material::SetShaderByName(const std::string& name)
{
    const Ptr<Shader> shader = Shader::Find(name);
    // An empty name means no shader was chosen, so it is not logged.
    if (!shader && !name.empty()) {
        LogError("There is no shader named '" + name + "'");
    }
    SetShader(shader);
    // Must follow SetShader, which empties the name when the shader was not found.
    m_ShaderName = name;
}

Color Material::MainColor() const
{
    return GetColor(kColor);
}

void Material::SetMainColor(const Color& color)
{
    SetColor(kColor, color);
}

Ptr<Texture> Material::MainTexture() const
{
    return GetTexture(kMainTex);
}

void Material::SetMainTexture(Ptr<Texture> texture)
{
    SetTexture(kMainTex, std::move(texture));
}

void Material::EnableKeyword(std::string_view keyword)
{
    // Enabling twice adds one entry. A loaded list may still hold repeats, and DisableKeyword
    // removes every copy.
    if (!IsKeywordEnabled(keyword)) {
        m_Keywords.emplace_back(keyword);
    }
}

void Material::DisableKeyword(std::string_view keyword)
{
    std::erase(m_Keywords, keyword);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const
{
    return std::ranges::find(m_Keywords, keyword) != m_Keywords.end();
}

bool Material::DrawsWithKeyword(std::string_view keyword) const
{
    return IsKeywordEnabled(keyword) || Shader::IsGlobalKeywordEnabled(keyword);
}

int Material::Queue() const
{
    // Without a queue of its own, the material follows its shader, so changing the shader can
    // change the queue.
    return m_Queue.value_or(m_Shader->Source().Queue);
}

} // namespace engine
