#pragma once

namespace engine {

/// Where text, or the children of a layout group, lie in a rectangle that is larger than they are.
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The share of the spare room that goes to the left of the content (axis 0) or above it (axis 1): 0, 0.5 or 1.
constexpr float LeadingShare(TextAnchor anchor, int axis)
{
    const int index = static_cast<int>(anchor);
    return 0.5f * static_cast<float>(axis == 0 ? index % 3 : index / 3);
}

} // namespace engine
