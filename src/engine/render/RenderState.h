#pragma once

#include <cstdint>

namespace engine {

/// Which of a material's passes a renderer draws: a pass named SHADOW draws its shadow, every other pass the thing
/// itself.
enum class ShadowCastingMode
{
    /// No shadow.
    Off,
    On,
    /// Only the shadow: the thing itself is not seen.
    ShadowsOnly,
};

enum class CompareFunction
{
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

enum class StencilOp
{
    Keep = 0,
    Zero = 1,
    Replace = 2,
    Increment = 3,
    Decrement = 4,
    Invert = 5,
};

/// A pixel is drawn when `Reference Compare stored` holds under ReadMask; Pass then changes the stored value.
struct StencilState
{
    CompareFunction Compare = CompareFunction::Disabled;
    std::uint8_t Reference = 0;
    StencilOp Pass = StencilOp::Keep;
    std::uint8_t ReadMask = 255;
    std::uint8_t WriteMask = 255;

    bool operator==(const StencilState&) const = default;
};

enum class BlendMode
{
    Off,
    Alpha,
    Premultiplied,
    Additive,
    Multiply,
};

enum class CullMode
{
    Off,
    Front,
    Back,
};

/// The fixed-function settings of a draw.
struct RenderState
{
    BlendMode Blend = BlendMode::Off;
    CullMode Cull = CullMode::Back;
    CompareFunction DepthTest = CompareFunction::LessEqual;
    bool DepthWrite = true;
    bool ColorWrite = true;
    StencilState Stencil;

    bool operator==(const RenderState&) const = default;
};

/// Lower queues draw first. Up to LastOpaque a camera draws front to back, beyond it back to front.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int LastOpaque = 2500;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
} // namespace RenderQueue

} // namespace engine
