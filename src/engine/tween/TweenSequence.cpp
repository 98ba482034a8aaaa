/*
 * Lays tweens out on one timeline and drives them from the sequence's own time. Adding a step
 * fixes its start and stretches the duration; Apply then goes through the steps in the order they
 * were added and seeks or completes those that are due.
 */
#include "engine/tween/TweenSequence.h"

#include "base/math/Scalar.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace engine {

TweenSequence* TweenSequence::Append(const Ref<Tween>& tween)
{
    // Appending 1 s and 2 s and then joining 4 s gives starts 0, 1 and 1, and a duration of 5.
    m_LastStart = m_Duration;
    return Join(tween);
}

TweenSequence* TweenSequence::Join(const Ref<Tween>& tween)
{
    // Makes Tweens::Update stop driving the tween and drop it from its list; the step keeps it
    // alive from then on.
    tween->m_InSequence = true;
    m_Steps.push_back({m_LastStart, tween});
    m_Duration = std::max(m_Duration, m_LastStart + tween->TotalDuration());
    return this;
}

TweenSequence* TweenSequence::AppendInterval(float seconds)
{
    m_LastStart = m_Duration;
    m_Duration += std::max(seconds, 0.0f);
    return this;
}

TweenSequence* TweenSequence::AppendCallback(Action<> callback)
{
    // An empty sequence lasts no time, so it completes as soon as its turn comes and runs the
    // callback.
    return Append(Tweens::Sequence()->OnComplete(std::move(callback)));
}

bool TweenSequence::Drives(const Object* target) const
{
    return std::ranges::any_of(
        m_Steps, [target](const Step& step) { return !step.Part->IsDestroyed() && step.Part->Target() == target; });
}

void TweenSequence::Apply(float time)
{
    // By index, because a callback may add steps, or kill the sequence.
    for (std::size_t i = 0; i < m_Steps.size() && !IsDestroyed(); ++i) {
        // A copy, because a callback that adds steps may reallocate the vector while this step is
        // in use.
        const Step step = m_Steps[i];
        if (step.Part->IsDestroyed()) {
            continue;
        }
        // One step's lost target ends the whole sequence.
        if (step.Part->Target().IsExpired()) {
            Kill();
        } else if (time >= step.Start + step.Part->TotalDuration()) {
            // Completing also runs a step that a long frame jumped over entirely, so its end value
            // and callback are not lost.
            step.Part->Complete();
        } else if (time >= step.Start) {
            step.Part->Seek(time - step.Start);
        }
    }
}

} // namespace engine
