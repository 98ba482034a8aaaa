#pragma once

#include "base/math/Vector2.h"
#include "engine/scene/Component.h"
#include "script/Fwd.h"

#include <vector>

namespace Q7::ScriptCore {

/// Places the active children, of a scale above zero, on an arc around the node's centre. Main thread only.
class CircleLayoutGroup final : public Component
{
public:
    static void RegisterType();

    void RefreshLayout();

    float radius = 100;
    /// Degrees between neighbours.
    float angleDelta = 30;
    /// The middle of the arc, in quarter turns counter-clockwise from the right.
    int startDirection = 0;
    /// Lays out again when the number of children that take part changes.
    bool autoRefresh = true;
    bool controlChildSize = true;
    Vector2 childSize{100, 100};
    int cacheChildCount = 0;

private:
    void Start() override;
    void Update() override;
    std::vector<Ref<Node>> ValidChildren() const;
};

} // namespace Q7::ScriptCore
