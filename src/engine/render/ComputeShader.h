#pragma once

#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "engine/render/ShaderValues.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComputeBuffer;
class GlProgram;

/// A compute program of named kernels, written in GLSL ES 3.1:
///
///     #pragma compute Q7/Blur
///     ... shared by all kernels ...
///     #pragma kernel Horizontal
///     layout(local_size_x = 8, local_size_y = 8) in;
///     void main() { ... }
///
/// Its values are those of a material: numbers, vectors and textures by name, where a texture that a kernel declares
/// as an image2D must be a render texture made for random writes. Kernels are compiled when first dispatched. Without a
/// GL context a dispatch does nothing. GLSL reserves a few words, such as `output`: an image declared as `output_`
/// takes the value named `output`. Main thread only.
class ComputeShader : public Object
{
public:
    struct Kernel
    {
        std::string Name;
        std::string Text;
    };

    /// Throws ShaderSyntaxError for a text without a name or kernels.
    explicit ComputeShader(std::string_view text);
    ~ComputeShader() override;

    /// Among those added and the shipped "*.comp" files. Empty for an unknown name.
    static Ptr<ComputeShader> Find(std::string_view name);
    /// Makes a program findable, in place of any of the same name. Throws ShaderSyntaxError.
    static Ptr<ComputeShader> Add(std::string_view text);

    /// A program of the same source with values of its own.
    Ptr<ComputeShader> Copy() const;

    const std::string& Name() const { return m_Source->Name; }
    /// -1 for a name that no kernel has.
    int FindKernel(std::string_view name) const;
    int KernelCount() const { return static_cast<int>(m_Source->Kernels.size()); }

    /// Shared by all kernels.
    ShaderValues& Values() { return m_Values; }
    void SetInt(PropertyId name, int value) { m_Values.SetInt(name, value); }
    void SetFloat(PropertyId name, float value) { m_Values.SetFloat(name, value); }
    void SetFloats(PropertyId name, std::vector<float> values) { m_Values.Set(name, std::move(values)); }
    void SetVector(PropertyId name, const Vector4& value) { m_Values.SetVector(name, value); }
    /// For one kernel only. Throws std::out_of_range for a kernel that is not there.
    void SetTexture(int kernel, PropertyId name, Ptr<Texture> texture);

    /// For one kernel only: the storage block of that name. Throws std::out_of_range for a kernel that is not there.
    void SetBuffer(int kernel, const std::string& blockName, Ptr<ComputeBuffer> buffer);

    /// Runs the kernel over that many groups, and lets every later draw and dispatch see what it wrote.
    /// Throws std::out_of_range for a kernel that is not there. A kernel that does not compile is logged once.
    void Dispatch(int kernel, int groupsX, int groupsY, int groupsZ);

    /// How many dispatches ran, in all programs, since the start; for tests that run without a GL context.
    static long long DispatchCount();

private:
    struct Source;

public:
    /// Shares another program's source; see `Copy`.
    explicit ComputeShader(std::shared_ptr<Source> source);

private:
    struct Source
    {
        std::string Name;
        std::string Common;
        std::vector<Kernel> Kernels;
        /// Each compiled when first needed, for the context of `Context`.
        std::vector<std::unique_ptr<GlProgram>> Programs;
        std::vector<bool> Failed;
        unsigned Context = 0;
    };

    const GlProgram* Program(int kernel);

    std::shared_ptr<Source> m_Source;
    ShaderValues m_Values;
    std::vector<ShaderValues> m_KernelValues;
    std::vector<std::map<std::string, Ptr<ComputeBuffer>>> m_KernelBuffers;
};

} // namespace engine
