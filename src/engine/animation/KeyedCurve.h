#pragma once

#include "engine/animation/NodeProperty.h"
#include "engine/tween/Ease.h"

#include <string>
#include <vector>

namespace engine {

/// The course of one property of one node over time.
struct KeyedCurve
{
    /// From the animated node down; empty for that node itself.
    std::string Path;
    NodeProperty Property = NodeProperty::Position;
    /// Each key is a time and then the channels. A single value stands for all channels.
    std::vector<std::vector<float>> Keys;
    /// Between each key and the next. An active flag always steps.
    Ease Easing = Ease::Linear;

    /// Holds the outer keys' values beyond them.
    Vector4 Sample(float time) const;
    float EndTime() const;
    Node* FindTarget(Node& root) const;
    /// What is wrong with it, or an empty text.
    std::string FindFault() const;
};

} // namespace engine
