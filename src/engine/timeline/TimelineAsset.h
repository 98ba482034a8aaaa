#pragma once

#include "engine/assets/Asset.h"
#include "engine/timeline/TimelineClip.h"

#include <string>
#include <vector>

namespace engine {

/// Clips that act on one object.
class TimelineTrack : public Object
{
public:
    std::vector<Ptr<TimelineClip>> Clips;
    /// The node that it acts on, as `Director::Resolve` finds it.
    std::string Binding;

    virtual double EndTime() const;

    /// For a track whose effect follows from the time alone. Called at each evaluation, before any clip's hook.
    virtual void Evaluate(Director& /*director*/, double /*time*/) const {}
    /// Takes back what must not outlast the director.
    virtual void Release(Director& /*director*/) const {}
};

/// A cut-scene, played by a `Director`. It lasts as long as its longest track.
class TimelineAsset : public Asset
{
public:
    std::vector<Ptr<TimelineTrack>> Tracks;

    double Duration() const;

    /// The first track of a kind, or none.
    template <class T>
    Ptr<T> FindTrack() const
    {
        for (const Ptr<TimelineTrack>& track : Tracks) {
            if (Ptr<T> match = track.As<T>()) {
                return match;
            }
        }
        return {};
    }
};

} // namespace engine
