#pragma once

#include "base/math/Quaternion.h"
#include "engine/Fwd.h"

#include <map>

namespace engine {

/// What callers set on an animator for inverse kinematics, root motion and recording. Our figures have no skeleton,
/// so these values are kept and can be read back, but move nothing.
struct AnimatorRig
{
    struct Goal
    {
        Vector3 Position;
        Quaternion Rotation;
        float PositionWeight = 0;
        float RotationWeight = 0;
    };

    /// By the caller's number for the limb.
    std::map<int, Goal> Goals;
    std::map<int, Goal> Hints;
    Goal LookAt;
    Goal Body;
    Goal Root;
    bool ApplyRootMotion = false;

    enum class RecorderMode
    {
        Offline,
        Playback,
        Record,
    };

    RecorderMode Recorder = RecorderMode::Offline;
    float RecorderStartTime = 0;
    float RecorderStopTime = 0;
    float PlaybackTime = 0;
};

} // namespace engine
