/*
 * Checks and copies the content's shader files, then checks the materials against the names found.
 * The names of built-in and copied shaders go into one set, which has to be complete before the
 * first material is looked at. A shader that fails to parse is neither copied nor added, so
 * materials that name it are reported as well.
 */
#include "baker/ShaderStep.h"

#include "baker/AssetKind.h"
#include "baker/BakeOptions.h"
#include "baker/Catalog.h"
#include "baker/ErrorList.h"
#include "baker/OutputFolder.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderSource.h"

#include <optional>
#include <set>

namespace baker {

namespace {

/// Returns the name that the shader gives itself; compute programs have names of their own, which no material takes,
/// and the files that shaders include have none.
std::optional<std::string> Copy(const std::string& file, StepContext& context)
{
    const std::string text = File::ReadText(file);
    try {
        std::optional<std::string> name;
        if (file.ends_with(".comp")) {
            // Built only for the syntax errors that it may throw.
            ComputeShader program(text);
        } else if (file.ends_with(".glsl")) {
            // The client finds the includes where the shaders' copies lie, as here in the content.
            name = ShaderSource::Parse(text, ShaderSource::ReadIncludesFrom(context.Options.ContentFolder)).Name;
        }
        // Reached only after parsing has succeeded. The path below the content folder is kept:
        // `Water/Sea.glsl` goes to `Shaders/Water/Sea.glsl`.
        context.Output.Write("Shaders/" + Path::GetRelativePath(context.Options.ContentFolder, file), AsBytes(text));
        return name;
    } catch (const ShaderSyntaxError& error) {
        // The parser gets only text, so the file's name is added here.
        throw std::runtime_error(file + ": " + error.what());
    }
}

void CheckShaderOf(const Source& material, const std::set<std::string>& shaders)
{
    // A material is either a map with a `Shader` entry or just the shader's name. A value that is
    // not a scalar passes unchecked.
    const Source name = material.IsMap() ? material["Shader"] : material;
    if (name.IsScalar() && !shaders.contains(name.Text())) {
        name.Fail("unknown shader '" + name.Text() + "'");
    }
}

} // namespace

bool ShaderStep::Claims(const std::string& name) const
{
    return name.ends_with(".glsl") || name.ends_with(".glslh") || name.ends_with(".comp");
}

void ShaderStep::Run(StepContext& context)
{
    std::set<std::string> shaders;
    for (const std::string& text : BuiltinShaders::Sources()) {
        shaders.insert(ShaderSource::Parse(text).Name);
    }
    for (const std::string& file : context.Files) {
        context.Errors.Attempt([&] {
            if (const std::optional<std::string> name = Copy(file, context)) {
                shaders.insert(*name);
            }
        });
    }
    for (const AssetEntry& entry : context.Assets.Entries()) {
        if (*entry.Kind->Type == typeid(Material)) {
            // The resolved description is used, since the shader's name may come from a piece.
            context.Errors.Attempt(entry, [&] { CheckShaderOf(entry.Description, shaders); });
        }
    }
}

} // namespace baker
