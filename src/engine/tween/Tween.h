#pragma once

#include "base/object/Callback.h"
#include "engine/Fwd.h"
#include "engine/tween/Ease.h"

namespace engine {

/// A change spread over time. `Tweens` makes it and runs it by itself, so a holder needs only a `Ref`, which tests
/// false once it has completed or was killed. It dies with its target. Main thread only.
class Tween : public Object
{
public:
    /// OutQuad by default. A sequence has no ease of its own.
    Tween* SetEase(Ease ease);
    Tween* SetUnscaledTime(bool unscaled = true);
    /// Takes the end value as an offset from the start value.
    Tween* SetRelative(bool relative = true);
    /// The object by which `Tweens` finds it, and with which it dies.
    Tween* SetTarget(Ref<const Object> target);
    /// Not called for a tween that was killed.
    Tween* OnComplete(Action<> callback);

    const Ref<const Object>& Target() const { return m_Target; }

    /// Stops it where it is.
    void Kill() { MarkDestroyed(); }
    /// Jumps to its end and completes it.
    void Complete();

    /// With its delay.
    float TotalDuration() const { return m_Delay + Duration(); }

protected:
    virtual float Duration() const = 0;
    /// Shows the state at a time after the delay, from 0 to the duration. Time never runs backwards.
    virtual void Apply(float time) = 0;

    Ease m_Ease = Ease::OutQuad;
    bool m_Relative = false;

private:
    friend class Tweens;
    friend class TweenSequence;

    void Seek(float elapsed);

    Ref<const Object> m_Target;
    Action<> m_OnComplete;
    float m_Delay = 0;
    float m_Elapsed = 0;
    bool m_Unscaled = false;
    bool m_InSequence = false;
};

} // namespace engine
