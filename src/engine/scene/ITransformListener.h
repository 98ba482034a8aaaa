#pragma once

namespace engine {

/// Lets one component keep its own idea of a node's place in step with the node, as a rect transform does.
class ITransformListener
{
public:
    virtual void OnLocalPositionChanged() = 0;
    /// Called when the node has its new parent and pose, before its components are enabled or disabled.
    virtual void OnParentChanged(bool keptWorldPose) = 0;

protected:
    ~ITransformListener() = default;
};

} // namespace engine
