#include "baker/ShaderStep.h"

#include "baker/BakeOptions.h"
#include "baker/ErrorList.h"
#include "baker/OutputFolder.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "engine/render/ShaderSource.h"

namespace baker {

namespace {

void Copy(const std::string& file, StepContext& context)
{
    const std::string text = File::ReadText(file);
    try {
        ShaderSource::Parse(text);
    } catch (const ShaderSyntaxError& error) {
        throw std::runtime_error(file + ": " + error.what());
    }
    const std::string name = Path::GetRelativePath(context.Options.ContentFolder, file);
    context.Output.Write("Shaders/" + name, AsBytes(text));
}

} // namespace

bool ShaderStep::Claims(const std::string& name) const
{
    return name.ends_with(".glsl");
}

void ShaderStep::Run(StepContext& context)
{
    for (const std::string& file : context.Files) {
        context.Errors.Attempt([&] { Copy(file, context); });
    }
}

} // namespace baker
