#pragma once

namespace engine {

class RectTransform;

/// What a node asks for along one axis. It gets the minimum first, then up to the preferred size, and then a share
/// of what is left in proportion to `Flexible`.
struct LayoutSizes
{
    /// Combines the enabled layout elements of a node: for each size the highest priority that has set it decides,
    /// and among equals the largest. The preferred size is never below the minimum.
    static LayoutSizes Of(const RectTransform& rect, int axis);

    float Min = 0;
    float Preferred = 0;
    float Flexible = 0;
};

} // namespace engine
