#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The GLSL that the engine cannot do without. All other shaders are content.
namespace engine::BuiltinShaders {

/// Draws in magenta, in place of a shader that is missing or broken.
constexpr std::string_view kErrorName = "Hidden/Error";
constexpr std::string_view kCopyName = "Hidden/Copy";

/// Stands before every shader: the inputs, the engine's values and a few functions.
extern const char* const kPrelude;
/// The vertex stage of a shader that has none.
extern const char* const kStandardVertex;

std::vector<std::string> Sources();

} // namespace engine::BuiltinShaders
