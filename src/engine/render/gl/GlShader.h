#pragma once

#include "engine/render/gl/GlProgram.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>

namespace engine {

struct ShaderSource;

/// What tells the programs of one shader apart.
struct ShaderVariant
{
    /// An index into the source's passes.
    int Pass = 0;
    /// One bit for each keyword of the source.
    std::uint32_t Keywords = 0;
    bool Instanced = false;
    bool AlphaClip = false;

    auto operator<=>(const ShaderVariant&) const = default;
};

/// The programs of one shader, each compiled when first needed. Main thread only.
class GlShader
{
public:
    explicit GlShader(const ShaderSource& source) : m_Source(source) {}

    /// Null when it does not compile, which is logged once.
    const GlProgram* Program(const ShaderVariant& variant);

private:
    std::optional<GlProgram> Compile(const ShaderVariant& variant) const;
    std::string Defines(const ShaderVariant& variant) const;

    const ShaderSource& m_Source;
    std::map<ShaderVariant, std::optional<GlProgram>> m_Programs;
    unsigned m_Context = 0;
};

} // namespace engine
