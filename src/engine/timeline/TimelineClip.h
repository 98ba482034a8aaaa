#pragma once

#include "engine/Fwd.h"

namespace engine {

class Director;

/// What the hooks of a clip are told.
struct ClipContext
{
    Ref<Director> Owner;
    /// What the clip's track is bound to: a node, unless something else was bound at run time.
    Ref<Object> Binding;
    double Duration = 0;
    /// Since the clip's start.
    double Time = 0;
};

/// What a clip does in one director, which keeps it across pauses and jumps. Any hook may pause the director or set
/// its time; what a hook throws is logged.
class ClipBehaviour : public Object
{
public:
    /// Time has entered the clip, or play has resumed inside it.
    virtual void OnPlay(const ClipContext& /*context*/) {}
    /// In each evaluated frame inside the clip, the first included.
    virtual void PrepareFrame(const ClipContext& /*context*/) {}
    /// Time has left the clip, or the director has paused inside it.
    virtual void OnPause(const ClipContext& /*context*/) {}
    /// The director is being destroyed.
    virtual void OnGraphStop(const ClipContext& /*context*/) {}
};

/// A stretch of a track, shared by every director that plays the timeline. A kind of clip derives from it, sets its
/// usual duration in its constructor and registers with `Reflect<T, TimelineClip>`.
class TimelineClip : public Object
{
public:
    double Start = 0;
    double Duration = 1;

    double End() const { return Start + Duration; }
    /// From its start, up to but without its end; a clip without duration has its start.
    bool Contains(double time) const { return time == Start || (time > Start && time < End()); }

    /// Called once by each director, before it first evaluates. A clip that only marks time makes none.
    virtual Ptr<ClipBehaviour> CreateBehaviour(Director& /*director*/) const { return {}; }
};

} // namespace engine
