/*
 * Builds a GL program from shader text and gives it its values for each draw. The constructors
 * attach the stages and call Link(), which ends in FindUniforms(); that lists the active uniforms
 * once, with their locations and units. Use() walks this list, takes each value from the sources
 * and hands it to Upload(). The glUniform calls there act on the current program, so Use() makes
 * it current first.
 */
#include "engine/render/gl/GlProgram.h"

#include "base/math/Scalar.h"
#include "engine/host/DriverCache.h"
#include "engine/render/Cubemap.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace engine {

namespace {

/// What a cube sampler without a cube map reads: transparent black, where GL would give opaque black.
void BindEmptyCube()
{
    // Never destroyed: it may outlive the context, whose closing frees it.
    static auto& cube = *new GlHandle;
    // The handle reads as false at first and again after its context has closed, so the texture is
    // made once for each context.
    if (cube) {
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube.Name());
        return;
    }
    cube = GlHandle(GlHandle::Kind::Texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube.Name());
    // This one call gives storage to all six faces; the loop below then fills each of them.
    glTexStorage2D(GL_TEXTURE_CUBE_MAP, 1, GL_RGBA8, 1, 1);
    const std::array<std::uint8_t, 4> clear{};
    for (int face = 0; face < 6; ++face) {
        glTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

using Value = ShaderValues::Value;
using DriverText = std::array<char, 2048>;

// On failure the shader is already attached and marked for deletion, so it goes away with the
// program when the throw destroys the m_Handle of the unfinished GlProgram.
void AttachStage(GLuint program, GLenum stage, const std::string& text)
{
    const GLuint shader = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // It lives on for as long as it is attached.
    glDeleteShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE) {
        DriverText log{};
        glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
        throw ShaderCompileError(log.data());
    }
}

/// Exactly `length` elements, so that none keeps what an earlier draw left in it.
template <class T>
std::vector<T> ArrayOf(const Value* value, int length)
{
    std::vector<T> elements = ValueOr(value, std::vector<T>());
    // For an array of 8, a value of 3 floats gains five zeros and one of 10 loses its last two.
    elements.resize(length);
    return elements;
}

} // namespace

GlProgram::GlProgram(const std::string& vertexText, const std::string& fragmentText) : m_Handle(GlHandle::Kind::Program)
{
    const GLuint program = m_Handle.Name();
    AttachStage(program, GL_VERTEX_SHADER, vertexText);
    AttachStage(program, GL_FRAGMENT_SHADER, fragmentText);
    Link();
}

GlProgram::GlProgram(const std::string& computeText) : m_Handle(GlHandle::Kind::Program)
{
    AttachStage(m_Handle.Name(), GL_COMPUTE_SHADER, computeText);
    Link();
}

void GlProgram::Link()
{
    const GLuint program = m_Handle.Name();
    glLinkProgram(program);
    // A driver may open files of its cache at its first shaders, or at any later one.
    DriverCache::HoldMappedRoom();

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        DriverText log{};
        glGetProgramInfoLog(program, log.size(), nullptr, log.data());
        throw ShaderCompileError(log.data());
    }
    FindUniforms();
}

void GlProgram::FindUniforms()
{
    const GLuint program = m_Handle.Name();
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int textureUnits = 0;
    for (int index = 0; index < count; ++index) {
        DriverText text{};
        GLint length = 0;
        GLenum type = 0;
        glGetActiveUniform(program, index, text.size(), nullptr, &length, &type, text.data());
        const std::string_view name(text.data());
        const GLint location = glGetUniformLocation(program, text.data());
        // 2D and cube samplers share one run of units: a 2D sampler, a vector and a cube sampler
        // in that order get 0, -1 and 1. The unit is stored in the program here, so Upload() only
        // has to bind a texture to it.
        const int unit = type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE ? textureUnits++ : -1;
        if (unit >= 0) {
            glProgramUniform1i(program, location, unit);
        }
        GLint imageUnit = -1;
        if (type == GL_IMAGE_2D) {
            // The value of an image uniform starts as the binding written in the shader, so
            // reading it back tells the unit.
            glGetUniformiv(program, location, &imageUnit);
        }
        // GL reports an array by its first element, such as "weights[0]"; its values are looked up
        // as "weights".
        std::string_view key = name.substr(0, name.find('['));
        // GLSL reserves some words that make good names, such as "output": an image named "output_" takes that value.
        if (type == GL_IMAGE_2D && key.size() > 1 && key.ends_with('_')) {
            key.remove_suffix(1);
        }
        m_Uniforms.push_back({key, location, type, length, unit, imageUnit});
    }
}

void GlProgram::Use(std::span<const ShaderValues* const> sources) const
{
    glUseProgram(m_Handle.Name());
    for (const Uniform& uniform : m_Uniforms) {
        const Value* value = nullptr;
        // Null sources are passed over, and the search stops at the first value, so earlier
        // sources override later ones.
        for (auto source = sources.begin(); source != sources.end() && value == nullptr; ++source) {
            value = *source != nullptr ? (*source)->Find(uniform.Name) : nullptr;
        }
        // A uniform without a value is uploaded as well, because a program keeps its uniforms
        // between draws and would show those of the last one.
        Upload(uniform, value);
    }
}

void GlProgram::BindStorage(const std::string& blockName, unsigned buffer) const
{
    // The index only identifies the block within the program; the binding point that the buffer
    // needs is a property to be asked for separately.
    const GLuint index = glGetProgramResourceIndex(m_Handle.Name(), GL_SHADER_STORAGE_BLOCK, blockName.c_str());
    if (index == GL_INVALID_INDEX) {
        return;
    }
    const GLenum property = GL_BUFFER_BINDING;
    GLint binding = 0;
    glGetProgramResourceiv(m_Handle.Name(), GL_SHADER_STORAGE_BLOCK, index, 1, &property, 1, nullptr, &binding);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(binding), buffer);
}

void GlProgram::Upload(const Uniform& uniform, const Value* value)
{
    const GLint location = uniform.Location;
    const Vector4 vector = ValueOr(value, Vector4::Zero);
    switch (uniform.Type) {
    case GL_FLOAT:
        if (uniform.Length > 1) {
            glUniform1fv(location, uniform.Length, ArrayOf<float>(value, uniform.Length).data());
        } else {
            glUniform1f(location, ValueOr(value, 0.0f));
        }
        break;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_BOOL:
        glUniform1i(location, ToInt(ValueOr(value, 0.0f)));
        break;
    case GL_FLOAT_VEC2:
        glUniform2f(location, vector.x, vector.y);
        break;
    case GL_FLOAT_VEC3:
        glUniform3f(location, vector.x, vector.y, vector.z);
        break;
    case GL_FLOAT_VEC4:
        if (uniform.Length > 1) {
            glUniform4fv(location, uniform.Length, &ArrayOf<Vector4>(value, uniform.Length).front().x);
        } else {
            glUniform4f(location, vector.x, vector.y, vector.z, vector.w);
        }
        break;
    case GL_FLOAT_MAT4:
        // A missing matrix becomes the identity, since zeros would collapse every vertex into one
        // point.
        glUniformMatrix4fv(location, 1, GL_FALSE, ValueOr(value, Matrix4x4::Identity).Data());
        break;
    case GL_SAMPLER_2D: {
        // Binding a texture acts on the active unit, so the unit must be chosen first.
        glActiveTexture(GL_TEXTURE0 + uniform.TextureUnit);
        const Ptr<Texture> texture = ValueOr(value, Ptr<Texture>());
        (texture ? *texture : *Texture2D::White()).Bind();
        break;
    }
    case GL_SAMPLER_CUBE: {
        glActiveTexture(GL_TEXTURE0 + uniform.TextureUnit);
        const Ptr<Texture> texture = ValueOr(value, Ptr<Texture>());
        // A texture that is no cube map counts as missing here, as it cannot be bound to the cube
        // target.
        if (texture.As<Cubemap>()) {
            texture->Bind();
        } else {
            BindEmptyCube();
        }
        break;
    }
    case GL_IMAGE_2D:
        // Only a render texture can serve as an image; with anything else, or nothing, the unit
        // keeps what it had.
        if (const auto* target = dynamic_cast<const RenderTexture*>(ValueOr(value, Ptr<Texture>()).Get())) {
            target->Gpu().BindImage(uniform.ImageUnit);
        }
        break;
    // Uniforms of other types are left at the value they have in the program.
    default:
        break;
    }
}

} // namespace engine
