#pragma once

#include "engine/render/RenderState.h"
#include "engine/render/ShaderValues.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A shader's directives are malformed. The message names the line.
class ShaderSyntaxError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ShaderPass
{
    std::string Name = "MAIN";
    /// What a blit asks for it by.
    int Number = 0;
    RenderState State;
    /// Draws this pass in a queue other than its material's.
    std::optional<int> Queue;
    /// The pass is drawn only while this keyword is on, unless it is empty.
    std::string RequiredKeyword;
    /// The pass is drawn only while its shader's most detail is at least this; see `Shader::SetMaximumLOD`.
    int Lod = 0;

    /// A pass named SHADOW draws the shadow of what the other passes draw.
    bool IsShadow() const { return Name == "SHADOW"; }
};

/// A shader file taken apart; docs/rendering.md describes the format. Needs no GL context.
struct ShaderSource
{
    /// Gives the text of a file that `#pragma include` names, by its path inside the shaders' folder; throws when
    /// there is none.
    using IncludeReader = std::function<std::string(const std::string& path)>;

    /// Throws ShaderSyntaxError. Without a reader, an include is an error.
    static ShaderSource Parse(std::string_view text, const IncludeReader& readInclude = nullptr);
    /// Reads included files from below the folder.
    static IncludeReader ReadIncludesFrom(std::string folder);

    std::string Name;
    /// The paths of the files that it includes, each once, in the order in which they were first read.
    std::vector<std::string> Includes;
    int Queue = RenderQueue::Geometry;
    std::vector<std::string> Keywords;
    ShaderValues Defaults;
    /// At least one.
    std::vector<ShaderPass> Passes;

    /// The GLSL of both stages and of each. Without a vertex stage, the standard one is used.
    std::string Common;
    std::string Vertex;
    std::string Fragment;
};

} // namespace engine
