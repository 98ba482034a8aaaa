/*
 * Plays a timeline by moving its time forward and evaluating tracks and clip behaviours at each
 * stop. Update advances from one clip start to the next until it reaches the frame's target, so a
 * clip shorter than a frame is still entered. Behaviours are created at the first playing Update
 * and kept until destruction. Hooks may pause or reposition the director, so the playing and
 * repositioned flags are checked again between calls.
 */
#include "engine/timeline/Director.h"

#include "base/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

Ref<Node> FindDescendant(const Node& parent, std::string_view path)
{
    // The path may begin at any depth: it is tried from the parent first and then from each child
    // in turn, depth first.
    Ref<Node> found = parent.Find(path);
    for (int i = 0; !found && i < parent.ChildCount(); ++i) {
        found = FindDescendant(*parent.GetChild(i), path);
    }
    return found;
}

} // namespace

void Director::SetTime(double time)
{
    m_Time = time;
    m_Repositioned = true;
}

void Director::Play()
{
    if (Timeline && !std::exchange(m_Playing, true)) {
        // The first Update then evaluates the current time itself, without adding a frame. Time is
        // not rewound.
        m_Repositioned = true;
    }
}

void Director::Pause()
{
    m_Playing = false;
    for (LiveClip& clip : m_Clips) {
        Leave(clip);
    }
}

void Director::SetBinding(const Ptr<TimelineTrack>& track, Ref<Object> object)
{
    if (track) {
        m_Bindings[track.Get()] = std::move(object);
    }
}

Ref<Object> Director::GetBinding(const TimelineTrack& track) const
{
    const auto bound = m_Bindings.find(&track);
    // An explicit binding wins over the track's name, even when it is null.
    return bound != m_Bindings.end() ? bound->second : Ref<Object>(Resolve(track.Binding));
}

Ref<Node> Director::Resolve(std::string_view name) const
{
    return name.empty() ? Ref<Node>() : FindDescendant(*GetNode(), name);
}

void Director::Start()
{
    if (PlayOnAwake) {
        Play();
    }
}

void Director::OnDestroy()
{
    // Without behaviours the timeline has never been evaluated, so there is nothing to stop or
    // release.
    if (!m_HasBehaviours) {
        return;
    }
    for (const LiveClip& clip : m_Clips) {
        Call(clip, &ClipBehaviour::OnGraphStop);
    }
    for (const Ptr<TimelineTrack>& track : Timeline->Tracks) {
        track->Release(*this);
    }
}

void Director::Update()
{
    if (!m_Playing) {
        return;
    }
    CreateBehaviours();
    const double duration = Timeline->Duration();
    const double target =
        std::min(std::exchange(m_Repositioned, false) ? m_Time : m_Time + Time::DeltaTime(), duration);
    do {
        m_Time = NextStop(target);
        Evaluate();
        // A hook has paused or moved the time, so the rest of this step no longer applies. A new
        // position is picked up by the next Update.
        if (!m_Playing || m_Repositioned) {
            return;
        }
    } while (m_Time < target);
    if (m_Time >= duration) {
        Pause();
    }
}

void Director::CreateBehaviours()
{
    if (std::exchange(m_HasBehaviours, true)) {
        return;
    }
    for (const Ptr<TimelineTrack>& track : Timeline->Tracks) {
        for (const Ptr<TimelineClip>& clip : track->Clips) {
            m_Clips.push_back({track, clip});
            Guarded([&] { m_Clips.back().Behaviour = clip->CreateBehaviour(*this); });
        }
    }
}

double Director::NextStop(double limit) const
{
    for (const LiveClip& clip : m_Clips) {
        // Strictly later, or the loop in Update would stay at the start that it has just reached.
        // From 1.0 to 1.5 with a clip at 1.2, the stops are 1.2 and 1.5.
        if (clip.Clip->Start > m_Time) {
            limit = std::min(limit, clip.Clip->Start);
        }
    }
    return limit;
}

void Director::Evaluate()
{
    for (const Ptr<TimelineTrack>& track : Timeline->Tracks) {
        Guarded([&] { track->Evaluate(*this, m_Time); });
    }
    const auto goesOn = [this] { return m_Playing && !m_Repositioned; };
    for (LiveClip& clip : m_Clips) {
        // All ended clips are left before any new one is entered, so OnPause of the old clip
        // precedes OnPlay of the next.
        if (goesOn() && !clip.Clip->Contains(m_Time)) {
            Leave(clip);
        }
    }
    for (LiveClip& clip : m_Clips) {
        if (goesOn() && clip.Clip->Contains(m_Time) && !std::exchange(clip.Entered, true)) {
            Call(clip, &ClipBehaviour::OnPlay);
        }
        if (goesOn() && clip.Entered) {
            Call(clip, &ClipBehaviour::PrepareFrame);
        }
    }
}

void Director::Leave(LiveClip& clip)
{
    // The flag is cleared before the call, so a hook that pauses the director does not get a
    // second OnPause.
    if (std::exchange(clip.Entered, false)) {
        Call(clip, &ClipBehaviour::OnPause);
    }
}

void Director::Call(const LiveClip& clip, Hook hook)
{
    if (clip.Behaviour) {
        // The last value is the time within the clip. It can exceed the duration: a clip from 1.2
        // to 1.3 that is left at 1.5 gets 0.3.
        Guarded([&] {
            (*clip.Behaviour.*hook)({this, GetBinding(*clip.Track), clip.Clip->Duration, m_Time - clip.Clip->Start});
        });
    }
}

} // namespace engine
