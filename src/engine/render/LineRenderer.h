#pragma once

#include "engine/render/RibbonRenderer.h"

namespace engine {

/// Draws a line through the given positions. Main thread only.
class LineRenderer : public RibbonRenderer
{
public:
    static void RegisterType();

    std::vector<Vector3> Positions;
    /// False when the positions are relative to the node.
    bool UseWorldSpace = true;
    /// Joins the last position to the first.
    bool Loop = false;

protected:
    std::vector<Vector3> WorldPoints() const override;
};

} // namespace engine
