/*
 * Creates tweens, keeps them in one running list and advances them once a frame. The node
 * functions all go through Animate, which wraps a node property in a getter and a setter for
 * ValueTween, while Value supplies its own pair. The list owns the tweens and callers get a Ref.
 * Update seeks each tween that is not part of a sequence, then removes the finished and the taken
 * over ones. Kill only marks, so the list does not shrink while it is being walked.
 */
#include "engine/tween/Tweens.h"

#include "base/object/Immortal.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

/// Moves up to four numbers from where they are to an end value.
class ValueTween : public Tween
{
public:
    // Negative seconds become 0, and the first Apply then writes the end value.
    ValueTween(Callback<Vector4()> get, Action<Vector4> set, Vector4 end, float seconds, bool isAngle)
        : m_Get(std::move(get)),
          m_Set(std::move(set)),
          m_End(end),
          m_Seconds(seconds > 0 ? seconds : 0),
          m_IsAngle(isAngle)
    {}

private:
    float Duration() const override { return m_Seconds; }

    void Apply(float time) override
    {
        // The start is read at the first Apply, so a step in a sequence begins from what the
        // earlier steps left behind.
        if (!m_Start) {
            Begin();
        }
        // At the end m_End is written as it is, free of rounding, and a duration of 0 never gets
        // to the division.
        m_Set(time >= m_Seconds ? m_End : Vector4::LerpUnclamped(*m_Start, m_End, ApplyEase(m_Ease, time / m_Seconds)));
    }

    void Begin()
    {
        const Vector4 start = m_Get();
        m_Start = start;
        // Relative comes before the angle case, so a relative turn of 360 stays a full turn.
        if (m_Relative) {
            m_End += start;
        } else if (m_IsAngle) {
            for (int axis = 0; axis < 3; ++axis) {
                // Moves the end to the equivalent angle nearest the start: from 350 to 10 the
                // difference is 20, so the end becomes 370 and the turn passes through 360.
                m_End[axis] = start[axis] + DeltaAngle(start[axis], m_End[axis]);
            }
        }
    }

    Callback<Vector4()> m_Get;
    Action<Vector4> m_Set;
    std::optional<Vector4> m_Start;
    Vector4 m_End;
    float m_Seconds;
    bool m_IsAngle;
};

std::vector<Ptr<Tween>>& Running()
{
    // Runs once, at the first use of the list, and hooks it into the frame loop. The shutdown
    // lambda calls Running again, but only later, when this static is already initialised.
    [[maybe_unused]] static const bool hooked = [] {
        FrameLoop::On(FramePhase::Animation).Add(Tweens::Update);
        FrameLoop::On(FramePhase::Shutdown).Add([] { Running().clear(); });
        return true;
    }();
    return Immortal<std::vector<Ptr<Tween>>>();
}

template <class T>
Ref<T> Run(const Ptr<T>& tween)
{
    Running().push_back(tween);
    return tween;
}

Ref<Tween> Animate(const Ref<Node>& node, NodeProperty property, Vector4 end, float seconds)
{
    // The lambdas dereference the node unchecked. They rely on it being the tween's target,
    // because Seek kills a tween with an expired target before it calls Apply.
    const auto get = [node, property] { return ReadProperty(*node, property); };
    const auto set = [node, property](Vector4 value) { WriteProperty(*node, property, value); };
    return Run(New<ValueTween>(get, set, end, seconds, property == NodeProperty::Rotation))->SetTarget(node);
}

bool Concerns(const Tween& tween, const Ref<const Object>& target)
{
    // A null target matches nothing; otherwise it would match the tweens that have no target.
    if (!target || tween.IsDestroyed()) {
        return false;
    }
    const auto* sequence = dynamic_cast<const TweenSequence*>(&tween);
    return tween.Target() == target || (sequence && sequence->Drives(target.Get()));
}

} // namespace

Ref<Tween> Tweens::Move(const Ref<Node>& node, Vector3 position, float seconds)
{
    return Animate(node, NodeProperty::WorldPosition, Vector4(position), seconds);
}

Ref<Tween> Tweens::LocalMove(const Ref<Node>& node, Vector3 position, float seconds)
{
    return Animate(node, NodeProperty::Position, Vector4(position), seconds);
}

Ref<Tween> Tweens::Scale(const Ref<Node>& node, Vector3 scale, float seconds)
{
    return Animate(node, NodeProperty::Scale, Vector4(scale), seconds);
}

Ref<Tween> Tweens::LocalRotate(const Ref<Node>& node, Vector3 degrees, float seconds)
{
    return Animate(node, NodeProperty::Rotation, Vector4(degrees), seconds);
}

Ref<Tween> Tweens::Tint(const Ref<Node>& node, Color color, float seconds)
{
    return Animate(node, NodeProperty::Color, color.ToVector4(), seconds);
}

Ref<Tween> Tweens::Fade(const Ref<Node>& node, float alpha, float seconds)
{
    // Only x carries the alpha; the other three numbers are unused.
    return Animate(node, NodeProperty::Alpha, {alpha, 0, 0, 0}, seconds);
}

Ref<Tween> Tweens::Value(float from, float to, float seconds, Action<float> set)
{
    const auto getFirst = [from] { return Vector4(from, 0, 0, 0); };
    const auto setFirst = [set](Vector4 value) { set(value.x); };
    // The lambda above captured a copy, so the callback can still be asked for its owner here. If
    // the tween is made relative, it ends at from + to.
    return Run(New<ValueTween>(getFirst, setFirst, Vector4(to, 0, 0, 0), seconds, false))->SetTarget(set.Owner());
}

Ref<TweenSequence> Tweens::Sequence()
{
    // Add the steps before the next update reaches it: a sequence that is still empty has a
    // duration of 0 and completes at once.
    return Run(New<TweenSequence>());
}

void Tweens::Kill(const Ref<const Object>& target)
{
    for (const Ptr<Tween>& tween : Running()) {
        if (Concerns(*tween, target)) {
            tween->Kill();
        }
    }
}

bool Tweens::IsTweening(const Ref<const Object>& target)
{
    // A tween just added to a sequence stays in the list until the next update. It is left out
    // here because its sequence answers for it through Drives.
    return std::ranges::any_of(
        Running(), [&](const Ptr<Tween>& tween) { return !tween->m_InSequence && Concerns(*tween, target); });
}

void Tweens::Update()
{
    std::vector<Ptr<Tween>>& running = Running();
    // Tweens that a callback starts meanwhile wait for the next frame.
    for (std::size_t i = 0, count = running.size(); i < count; ++i) {
        // Refers to the tween itself, not to its slot in the vector, so it stays valid when a
        // callback starts a tween and the vector grows.
        Tween& tween = *running[i];
        if (!tween.m_InSequence) {
            tween.Seek(tween.m_Elapsed + (tween.m_Unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime()));
        }
    }
    // Tweens taken over by a sequence leave the list but live on in its steps.
    std::erase_if(running, [](const Ptr<Tween>& tween) { return tween->IsDestroyed() || tween->m_InSequence; });
}

} // namespace engine
