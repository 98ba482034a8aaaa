/*
 * Splits the text of a compute program into common code and kernels, keeps programs in a table by
 * name, and compiles a kernel when it is first dispatched. Copies share one Source, and with it
 * the compiled programs and the record of failures, while values and buffers belong to each
 * instance. Dispatch gets the GL program from Program, hands it the values, binds the buffers and
 * runs it.
 */
#include "engine/render/ComputeShader.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "base/text/Strings.h"
#include "engine/platform/Folders.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

using ProgramTable = std::map<std::string, Ptr<ComputeShader>, std::less<>>;

// The table's std::less<> lets Find search with a string_view without building a string.
ProgramTable& Programs()
{
    static ProgramTable programs;
    return programs;
}

// Also counts dispatches that then do nothing for want of a GL context or a compiled program.
long long g_Dispatches = 0;

void AddShippedProgramsOnce()
{
    static std::string addedFrom;
    const std::string folder = Path::Combine(Folders::ReadOnly(), Shader::kShippedFolder);
    // Stores the folder before reading it, so later misses do not scan again unless the read-only
    // folder has changed.
    if (std::exchange(addedFrom, folder) == folder) {
        return;
    }
    for (const std::string& path : Directory::GetFiles(folder, "*.comp", Directory::Search::Recursive)) {
        // A syntax error is logged with its path and costs only that file; the loop goes on to the
        // others.
        try {
            ComputeShader::Add(File::ReadText(path));
        } catch (const ShaderSyntaxError& error) {
            LogError(path + ", " + error.what());
        }
    }
}

} // namespace

ComputeShader::ComputeShader(std::string_view text) : m_Source(std::make_shared<Source>())
{
    // Points to where lines are gathered: the common code at first, then the newest kernel. It is
    // set again after each push_back, which may move the kernels in memory.
    std::string* section = &m_Source->Common;
    int lineNumber = 0;
    for (const std::string& line : SplitLines(text)) {
        ++lineNumber;
        const std::vector<std::string> words = SplitAny(line, " \t", SplitOptions::RemoveEmpty);
        const bool directive = words.size() >= 2 && words[0] == "#pragma";
        if (directive && words[1] == "compute" && words.size() == 3) {
            m_Source->Name = words[2];
        } else if (directive && words[1] == "kernel" && words.size() == 3) {
            m_Source->Kernels.push_back({words[2], "#line " + std::to_string(lineNumber + 1)});
            section = &m_Source->Kernels.back().Text;
        } else if (directive && (words[1] == "compute" || words[1] == "kernel")) {
            throw ShaderSyntaxError("line " + std::to_string(lineNumber) + ": '" + words[1] + "' takes one name");
        } else {
            *section += line;
        }
        *section += '\n';
    }
    if (m_Source->Name.empty() || m_Source->Kernels.empty()) {
        throw ShaderSyntaxError("a compute program needs '#pragma compute NAME' and '#pragma kernel NAME'");
    }
    // These four lists run parallel to Kernels and are indexed by kernel number, so their sizes
    // must match.
    m_Source->Programs.resize(m_Source->Kernels.size());
    m_Source->Failed.resize(m_Source->Kernels.size());
    m_KernelValues.resize(m_Source->Kernels.size());
    m_KernelBuffers.resize(m_Source->Kernels.size());
}

ComputeShader::ComputeShader(std::shared_ptr<Source> source)
    : m_Source(std::move(source)), m_KernelValues(m_Source->Kernels.size()), m_KernelBuffers(m_Source->Kernels.size())
{}

ComputeShader::~ComputeShader() = default;

Ptr<ComputeShader> ComputeShader::Find(std::string_view name)
{
    if (!Programs().contains(name)) {
        AddShippedProgramsOnce();
    }
    const auto found = Programs().find(name);
    return found != Programs().end() ? found->second : nullptr;
}

Ptr<ComputeShader> ComputeShader::Add(std::string_view text)
{
    const auto program = New<ComputeShader>(text);
    // A program of the same name is replaced in the table; whoever holds the earlier one keeps it.
    return Programs()[program->Name()] = program;
}

Ptr<ComputeShader> ComputeShader::Copy() const
{
    // Passing the Source instead of text skips parsing and shares whatever is already compiled.
    // The values copied next can then change without touching this instance.
    Ptr<ComputeShader> copy = New<ComputeShader>(m_Source);
    copy->m_Values = m_Values;
    copy->m_KernelValues = m_KernelValues;
    copy->m_KernelBuffers = m_KernelBuffers;
    return copy;
}

// The index is the kernel's position in the text, or -1 when the name is unknown, which the
// setters and Dispatch reject through at().
int ComputeShader::FindKernel(std::string_view name) const
{
    const auto found = std::ranges::find(m_Source->Kernels, name, &Kernel::Name);
    return found != m_Source->Kernels.end() ? static_cast<int>(found - m_Source->Kernels.begin()) : -1;
}

void ComputeShader::SetTexture(int kernel, PropertyId name, Ptr<Texture> texture)
{
    m_KernelValues.at(kernel).SetTexture(name, std::move(texture));
}

void ComputeShader::SetBuffer(int kernel, const std::string& blockName, Ptr<ComputeBuffer> buffer)
{
    m_KernelBuffers.at(kernel)[blockName] = std::move(buffer);
}

void ComputeShader::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ)
{
    // Looked up before the count goes up, so a bad kernel number throws without being counted.
    const ShaderValues& kernelValues = m_KernelValues.at(kernel);
    ++g_Dispatches;
    if (GlDevice::Current() == nullptr) {
        return;
    }
    const GlProgram* program = Program(kernel);
    if (program == nullptr) {
        return;
    }
    const std::array<const ShaderValues*, 3> sources = {&kernelValues, &m_Values, &Shader::Globals()};
    program->Use(sources);
    for (const auto& [name, buffer] : m_KernelBuffers.at(kernel)) {
        // An empty entry leaves its block unbound. Gpu() creates a buffer that has no GL object
        // yet.
        if (buffer) {
            program->BindStorage(name, buffer->Gpu());
        }
    }
    glDispatchCompute(std::max(groupsX, 1), std::max(groupsY, 1), std::max(groupsZ, 1));
    // Makes the kernel's writes visible to whatever GL command comes next, be it a draw, a texture
    // read or another dispatch.
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

long long ComputeShader::DispatchCount()
{
    return g_Dispatches;
}

const GlProgram* ComputeShader::Program(int kernel)
{
    Source& source = *m_Source;
    // GL programs belong to the context that made them. Under a new one, the programs and failure
    // marks are dropped for all copies, and kernels compile again when needed.
    if (source.Context != GlDevice::ContextId()) {
        source.Context = GlDevice::ContextId();
        source.Failed.assign(source.Failed.size(), false);
        for (auto& program : source.Programs) {
            program.reset();
        }
    }
    auto& program = source.Programs.at(kernel);
    // The failure mark stops a broken kernel from being compiled and logged at every dispatch.
    if (!program && !source.Failed.at(kernel)) {
        const Kernel& entry = source.Kernels.at(kernel);
        const std::string text = "#version 310 es\n#define KERNEL_" + entry.Name +
                                 " 1\nprecision highp float;\nprecision highp int;\nprecision highp image2D;\n"
                                 "precision highp sampler2D;\n#line 1\n" +
                                 source.Common + entry.Text;
        try {
            program = std::make_unique<GlProgram>(text);
        } catch (const ShaderCompileError& error) {
            source.Failed.at(kernel) = true;
            LogError("Kernel '" + entry.Name + "' of '" + source.Name + "' does not compile: " + error.what());
        }
    }
    // Null after a failed compile. The Source keeps ownership, so the pointer should not be held
    // beyond the dispatch.
    return program.get();
}

} // namespace engine
