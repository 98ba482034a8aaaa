/*
 * Holds a tween's settings and the one path, Seek, by which it advances, ends or dies. Tweens and
 * TweenSequence call Seek with the total time elapsed, delay included, and it passes the time
 * after the delay to the subclass's Apply.
 */
#include "engine/tween/Tween.h"

#include "base/log/Log.h"
#include "base/math/Scalar.h"

#include <algorithm>

namespace engine {

Tween* Tween::SetEase(Ease ease)
{
    m_Ease = ease;
    return this;
}

Tween* Tween::SetUnscaledTime(bool unscaled)
{
    m_Unscaled = unscaled;
    return this;
}

Tween* Tween::SetRelative(bool relative)
{
    m_Relative = relative;
    return this;
}

Tween* Tween::SetTarget(Ref<const Object> target)
{
    m_Target = std::move(target);
    return this;
}

Tween* Tween::OnComplete(Action<> callback)
{
    m_OnComplete = std::move(callback);
    return this;
}

void Tween::Complete()
{
    // Infinity passes any delay, and Seek cuts it down to the duration.
    Seek(kInfinity);
}

void Tween::Seek(float elapsed)
{
    // Checked before Apply, which may use the target.
    if (m_Target.IsExpired()) {
        Kill();
    }
    m_Elapsed = elapsed;
    if (IsDestroyed() || elapsed < m_Delay) {
        return;
    }
    const float time = std::min(elapsed - m_Delay, Duration());
    // A failed Apply kills the tween, so its completion callback does not run.
    if (!Guarded([&] { Apply(time); })) {
        Kill();
    }
    if (!IsDestroyed() && time >= Duration()) {
        // Marked before the callback runs, so the callback already finds the tween finished and
        // cannot complete it again.
        MarkDestroyed();
        Guarded(m_OnComplete);
    }
}

} // namespace engine
