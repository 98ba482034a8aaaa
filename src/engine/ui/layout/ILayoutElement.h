#pragma once

namespace engine {

/// A component that tells layout how much room its node wants. Axis 0 is the width and axis 1 the height.
/// Of several elements on one node, the highest priority that has set a size decides.
class ILayoutElement
{
public:
    /// A size on which this element has no opinion.
    static constexpr float kUnset = -1;

    /// Runs before the sizes of an axis are read: children before parents, and heights once the widths are placed.
    virtual void Measure(int /*axis*/) {}

    virtual float MinSize(int /*axis*/) { return 0; }
    virtual float PreferredSize(int axis) = 0;
    virtual float FlexibleSize(int /*axis*/) { return kUnset; }
    virtual int LayoutPriority() const { return 0; }

protected:
    ~ILayoutElement() = default;
};

} // namespace engine
