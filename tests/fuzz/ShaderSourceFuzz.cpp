// A shader of the content, with the pieces of GLSL that it includes. Whatever their bytes, the shader is taken apart or
// refused with a `ShaderSyntaxError`, and an include is read only through the reader it is given.
//
// The input is split at its zero bytes: the first part is the shader, each later one the piece "N.glslh", N counting
// from 1, so that shaders and pieces can include each other by those names.

#include "engine/render/ShaderSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string, std::less<>> pieces;
    const std::size_t end = input.find('\0');
    const std::string_view shader = input.substr(0, end);
    for (std::size_t start = end, number = 1; start != std::string_view::npos; ++number) {
        const std::size_t next = input.find('\0', start + 1);
        pieces[std::to_string(number) + ".glslh"] = std::string(input.substr(start + 1, next - start - 1));
        start = next;
    }
    const engine::ShaderSource::IncludeReader read = [&pieces](const std::string& path) {
        const auto piece = pieces.find(path);
        if (piece == pieces.end()) {
            throw engine::ShaderSyntaxError("there is no such file");
        }
        return piece->second;
    };
    try {
        const engine::ShaderSource source = engine::ShaderSource::Parse(shader, read);
        (void)source.Fragment.size();
    } catch (const engine::ShaderSyntaxError&) {
        // The one way in which a shader may be refused.
    }
    return 0;
}
