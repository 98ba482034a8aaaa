#pragma once

#include "base/object/Ref.h"
#include "engine/animation/NodeProperty.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;
struct KeyedCurve;

/// Writes clips to the nodes below a root, and blends from one to the next. A property that the earlier clip drove and
/// the new one does not returns to the value that it had before any clip touched it.
class Pose
{
public:
    /// Takes the pose as it stands for the start of a cross-fade.
    void BeginFade();
    /// Shows a clip (or none) at a time. A weight below 1 blends with the start of the cross-fade.
    void Show(Node& root, const AnimationClip* clip, float time, float weight = 1);
    /// Leaves every property where it is, for good.
    void Release();

private:
    struct Channel
    {
        std::string Path;
        NodeProperty Property{};
        Ref<Node> Target;
        Vector4 Rest;
        Vector4 FadeStart;
        std::optional<Vector4> Wanted;
        bool Driven = false;
    };

    Channel* Drive(Node& root, const KeyedCurve& curve);

    std::vector<Channel> m_Channels;
};

} // namespace engine
