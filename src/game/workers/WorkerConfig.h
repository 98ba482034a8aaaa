#pragma once

#include "base/math/Curve.h"
#include "core/singleton/Singleton.h"
#include "engine/assets/Asset.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame::Worker {

/// A motion as one curve of distance over time per axis.
class AnimationClipMotionCurveInfo : public engine::Asset
{
public:
    base::Curve CurveX;
    base::Curve CurveY;
    base::Curve CurveZ;

    static void RegisterType();
};

/// The workers' shared content: the climb out of the water. Main thread only.
class WorkerConfig final : public QEL::Singleton<WorkerConfig>
{
public:
    /// Loads the climb curve.
    WorkerConfig();

    /// How far a climb has come after the share `progress` of its time: `CurveZ` over the span to its last key.
    float ClimbDistance(float progress) const;

    Ptr<AnimationClipMotionCurveInfo> m_UpCurveInfo;
};

} // namespace Q7::ScriptGame::Worker
