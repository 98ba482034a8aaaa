#pragma once

#include "base/math/Color.h"
#include "engine/animation/NodeProperty.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

/// Starts tweens, and runs them in each frame's update, on scaled time unless told otherwise. A tween reads its start
/// value when it first runs, never inside the call. Main thread only.
///
///     Tweens::Scale(panel, Vector3::One, 0.2f)->SetEase(Ease::OutBack)->OnComplete({this, &Popup::OnOpened});
class Tweens
{
public:
    // Each has the node as its target; `NodeProperty` says what is changed.
    static Ref<Tween> Move(const Ref<Node>& node, Vector3 position, float seconds);
    static Ref<Tween> LocalMove(const Ref<Node>& node, Vector3 position, float seconds);
    static Ref<Tween> Scale(const Ref<Node>& node, Vector3 scale, float seconds);
    /// Takes the shortest way about each axis. A relative one turns by the whole angle, 360 and beyond too.
    static Ref<Tween> LocalRotate(const Ref<Node>& node, Vector3 degrees, float seconds);
    static Ref<Tween> Tint(const Ref<Node>& node, Color color, float seconds);
    static Ref<Tween> Fade(const Ref<Node>& node, float alpha, float seconds);

    /// Hands any number to `set` at each step. The target is the callback's owner.
    static Ref<Tween> Value(float from, float to, float seconds, Action<float> set);
    static Ref<TweenSequence> Sequence();

    /// These also count a sequence that has an unfinished tween of the target.
    static void Kill(const Ref<const Object>& target);
    static bool IsTweening(const Ref<const Object>& target);

    /// One frame's step. For the frame loop.
    static void Update();
};

} // namespace engine
