#pragma once

#include "engine/render/ShaderValues.h"
#include "engine/render/gl/GlHandle.h"

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

/// The driver refused a shader. The message is the driver's.
class ShaderCompileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// One linked variant of a shader, which finds its uniforms' values by name. Main thread only.
class GlProgram
{
public:
    /// Throws ShaderCompileError.
    GlProgram(const std::string& vertexText, const std::string& fragmentText);
    /// A compute program. Throws ShaderCompileError.
    explicit GlProgram(const std::string& computeText);

    /// Makes it current. Each uniform takes the value of the first source that has one, else zero or a white texture.
    void Use(std::span<const ShaderValues* const> sources) const;
    /// Binds a buffer to the storage block of that name, at the binding that the shader gives it; a block that the
    /// program lacks is passed over.
    void BindStorage(const std::string& blockName, unsigned buffer) const;

private:
    struct Uniform
    {
        PropertyId Name;
        int Location;
        unsigned Type;
        int Length;
        int TextureUnit;
        /// ES sets an image's unit only in the shader, by its binding.
        int ImageUnit;
    };

    void Link();
    void FindUniforms();
    static void Upload(const Uniform& uniform, const ShaderValues::Value* value);

    GlHandle m_Handle;
    std::vector<Uniform> m_Uniforms;
};

} // namespace engine
