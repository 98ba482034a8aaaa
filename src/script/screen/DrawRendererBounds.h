#pragma once

#include "base/math/Bounds.h"
#include "engine/scene/Component.h"
#include "script/Fwd.h"

namespace Q7::ScriptCore {

/// Has the renderer of its node culled by bounds set here, in world space, in place of its mesh's.
class DrawRendererBounds final : public Component
{
public:
    static void RegisterType();

    Bounds OptimizedBounds;
    /// For drawing the bounds in an editor; nothing reads them while the game runs.
    float OptimizePerc = 0.4f;
    bool IsDrawOralBound = true;
    bool IsDrawOptimizeBound = true;

private:
    void Start() override;
};

} // namespace Q7::ScriptCore
