#pragma once

#include "engine/tween/Tween.h"

#include <vector>

namespace engine {

/// Tweens, holds and callbacks in a row. It takes its tweens over: each starts from the value that it finds when its
/// turn comes, on the sequence's clock. Set a tween up fully before adding it. A long frame skips no step.
class TweenSequence : public Tween
{
public:
    TweenSequence* Append(const Ref<Tween>& tween);
    /// Starts together with the step that was appended last.
    TweenSequence* Join(const Ref<Tween>& tween);
    TweenSequence* AppendInterval(float seconds);
    TweenSequence* AppendCallback(Action<> callback);

    /// Whether one of its unfinished tweens has that target.
    bool Drives(const Object* target) const;

private:
    struct Step
    {
        float Start = 0;
        Ptr<Tween> Part;
    };

    float Duration() const override { return m_Duration; }
    void Apply(float time) override;

    std::vector<Step> m_Steps;
    float m_LastStart = 0;
    float m_Duration = 0;
};

} // namespace engine
