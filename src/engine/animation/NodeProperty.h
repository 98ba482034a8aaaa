#pragma once

#include "base/math/Vector4.h"
#include "engine/Fwd.h"

namespace engine {

class Node;

/// What clips and tweens can change on a node. A value has up to four channels.
enum class NodeProperty
{
    /// Local, as are Rotation (Euler degrees) and Scale.
    Position,
    Rotation,
    Scale,
    WorldPosition,
    /// Of its rectangle.
    AnchoredPosition,
    SizeDelta,
    /// Of its graphic, else the "_Color" of its renderer.
    Color,
    /// Of its canvas group, else of its colour.
    Alpha,
    /// On from 0.5.
    Active,
};

int ChannelCount(NodeProperty property);

/// On a node that lacks the component in question, reading gives a neutral value and writing does nothing.
Vector4 ReadProperty(const Node& node, NodeProperty property);
void WriteProperty(Node& node, NodeProperty property, Vector4 value);

} // namespace engine
