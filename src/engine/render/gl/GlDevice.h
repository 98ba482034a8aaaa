#pragma once

#include "base/math/Color.h"
#include "engine/render/DrawCall.h"
#include "engine/render/RenderState.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/gl/GlTarget.h"

#include <optional>
#include <string>

namespace engine {

class GlProgram;

/// Carries out draws in the current GL context. There is one while a host lives, and none otherwise: then everything
/// above it still works and nothing is drawn. Main thread only.
class GlDevice
{
public:
    /// A host calls these after making its context current, and before giving it up.
    static void Open();
    static void Close();
    /// Null without a context.
    static GlDevice* Current();
    /// Differs for every context that was opened; 0 while there is none.
    static unsigned ContextId();

    const std::string& DriverName() const { return m_DriverName; }
    bool IsSoftware() const;
    int MostSamples() const { return m_MostSamples; }

    /// What stands for the screen until a host presents it.
    GlTarget& Frame() { return m_Frame; }

    /// Clears depth and stencil of the bound target, and its colour if one is given.
    void Clear(const std::optional<Color>& color);
    /// Returns the number of triangles. `view` holds the values that all draws of a camera share.
    int Draw(const DrawCall& call, const ShaderValues& view);

private:
    GlDevice();

    void Apply(const RenderState& state);

    GlTarget m_Frame;
    std::string m_DriverName;
    int m_MostSamples = 1;
    std::optional<RenderState> m_State;
    /// Kept between draws for its storage only.
    ShaderValues m_DrawValues;
};

} // namespace engine
