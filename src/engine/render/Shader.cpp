/*
 * Keeps one table of shaders by name, filled from three places: the built-in sources when the
 * table is first used, the callers of Add, and the shipped folder once a lookup misses. Each text
 * is parsed into a ShaderSource, which the new Shader owns beside the GlShader made from it.
 * Global values and keywords live in function statics apart from the table and are emptied when
 * the engine shuts down, while the shaders stay.
 */
#include "engine/render/Shader.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Folders.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/gl/GlShader.h"

#include <map>
#include <set>
#include <utility>

namespace engine {

namespace {

using ShaderTable = std::map<std::string, Ptr<Shader>, std::less<>>;

Ptr<Shader> AddTo(ShaderTable& table, std::string_view text, const ShaderSource::IncludeReader& readInclude = nullptr)
{
    // Parsing comes before the table is touched, so a malformed text throws and leaves any shader
    // of that name in place.
    const auto shader = New<Shader>(ShaderSource::Parse(text, readInclude));
    return table[shader->Name()] = shader;
}

ShaderTable& Shaders()
{
    static ShaderTable shaders = [] {
        // Filled through a local table, since Shader::Add would call Shaders() again while its
        // static is still being initialised.
        ShaderTable builtIn;
        for (const std::string& text : BuiltinShaders::Sources()) {
            AddTo(builtIn, text);
        }
        return builtIn;
    }();
    return shaders;
}

void AddShippedShadersOnce()
{
    static std::string addedFrom;
    const std::string folder = Path::Combine(Folders::ReadOnly(), Shader::kShippedFolder);
    // The folder is remembered before it is read, so further misses do not read it again; only a
    // changed read-only folder does.
    if (std::exchange(addedFrom, folder) != folder) {
        Shader::AddFolder(folder);
    }
}

std::set<std::string, std::less<>>& GlobalKeywords()
{
    static std::set<std::string, std::less<>> keywords;
    return keywords;
}

/// The global keywords and values are the run's: the next run of the engine begins with none, as the first did.
void ForgetGlobalsAtShutdown()
{
    [[maybe_unused]] static const bool hooked = [] {
        FrameLoop::On(FramePhase::Shutdown).Add([] {
            GlobalKeywords().clear();
            Shader::Globals().Clear();
        });
        return true;
    }();
}

} // namespace

// GlShader is built from the source on the heap, so m_Source must stay declared before m_Gpu.
Shader::Shader(ShaderSource source)
    : m_Source(std::make_unique<ShaderSource>(std::move(source))), m_Gpu(std::make_unique<GlShader>(*m_Source))
{}

// Defined here because the header only forward-declares the types that the two unique_ptrs delete.
Shader::~Shader() = default;

Ptr<Shader> Shader::Find(std::string_view name)
{
    // A name already in the table is found without reading the shipped folder.
    if (!Shaders().contains(name)) {
        AddShippedShadersOnce();
    }
    const auto found = Shaders().find(name);
    return found != Shaders().end() ? found->second : nullptr;
}

Ptr<Shader> Shader::Add(std::string_view text)
{
    return AddTo(Shaders(), text);
}

Ptr<Shader> Shader::Add(std::string_view text, std::string_view includeFolder)
{
    return AddTo(Shaders(), text, ShaderSource::ReadIncludesFrom(std::string(includeFolder)));
}

void Shader::AddFolder(std::string_view folder)
{
    for (const std::string& path : Directory::GetFiles(folder, "*.glsl", Directory::Search::Recursive)) {
        // Caught per file, so one malformed shader does not keep the rest from being added.
        try {
            Add(File::ReadText(path), folder);
        } catch (const ShaderSyntaxError& error) {
            LogError(path + ", " + error.what());
        }
    }
}

ShaderValues& Shader::Globals()
{
    static ShaderValues globals;
    ForgetGlobalsAtShutdown();
    return globals;
}

void Shader::SetGlobalKeyword(std::string_view keyword, bool enabled)
{
    ForgetGlobalsAtShutdown();
    if (enabled) {
        GlobalKeywords().emplace(keyword);
    } else {
        GlobalKeywords().erase(std::string(keyword));
    }
}

bool Shader::IsGlobalKeywordEnabled(std::string_view keyword)
{
    return GlobalKeywords().contains(keyword);
}

const std::string& Shader::Name() const
{
    return m_Source->Name;
}

int Shader::PassCount() const
{
    return static_cast<int>(m_Source->Passes.size());
}

} // namespace engine
