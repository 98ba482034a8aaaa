#pragma once

#include "engine/render/RibbonRenderer.h"

#include <deque>

namespace engine {

/// Draws the path that its node has lately taken; the start is at the node. Main thread only.
class TrailRenderer : public RibbonRenderer
{
public:
    static void RegisterType();

    /// Forgets the path, as after a jump that should leave no streak.
    void Clear() { m_Marks.clear(); }

    /// How long a point stays, in scaled seconds.
    float Lifetime = 1;
    float MinVertexDistance = 0.1f;
    bool Emitting = true;

protected:
    std::vector<Vector3> WorldPoints() const override;

private:
    struct Mark
    {
        Vector3 Position;
        double Born;
    };

    void LateUpdate() override;

    /// Newest first.
    std::deque<Mark> m_Marks;
};

} // namespace engine
