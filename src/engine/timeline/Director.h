#pragma once

#include "engine/scene/Component.h"
#include "engine/timeline/TimelineAsset.h"

#include <map>
#include <string_view>
#include <vector>

namespace engine {

/// Plays a timeline on the nodes below it, in scaled time. It evaluates only in the frame's update, never inside a
/// call, and stops at the start of every clip on its way, however long the frame. When it pauses or reaches the end,
/// everything stays as it stands. Main thread only.
class Director : public Component
{
public:
    /// Set it before the first evaluation.
    Ptr<TimelineAsset> Timeline;
    /// Read before the first update, so it can still be cleared after instantiating.
    bool PlayOnAwake = true;

    double CurrentTime() const { return m_Time; }
    /// Jumps: the clips in between do not play.
    void SetTime(double time);

    void Play();
    void Pause();
    bool IsPlaying() const { return m_Playing; }

    /// Takes the place of the track's own binding. No track binds nothing.
    void SetBinding(const Ptr<TimelineTrack>& track, Ref<Object> object);
    Ref<Object> GetBinding(const TimelineTrack& track) const;
    /// The node at that path below the director, else the first descendant of that name. None for an empty name.
    Ref<Node> Resolve(std::string_view name) const;

protected:
    void Start() override;
    void OnDisable() override { Pause(); }
    void OnDestroy() override;

private:
    struct LiveClip
    {
        Ptr<TimelineTrack> Track;
        Ptr<TimelineClip> Clip;
        Ptr<ClipBehaviour> Behaviour;
        bool Entered = false;
    };
    using Hook = void (ClipBehaviour::*)(const ClipContext&);

    void Update() override;
    void CreateBehaviours();
    double NextStop(double limit) const;
    void Evaluate();
    void Leave(LiveClip& clip);
    void Call(const LiveClip& clip, Hook hook);

    std::vector<LiveClip> m_Clips;
    std::map<const TimelineTrack*, Ref<Object>> m_Bindings;
    double m_Time = 0;
    bool m_Playing = false;
    bool m_HasBehaviours = false;
    /// The time was set, or play has begun, and that moment is still to be evaluated. It also ends a running advance.
    bool m_Repositioned = false;
};

} // namespace engine
