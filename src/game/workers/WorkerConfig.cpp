/*
 * Loads the curve asset for the climb out of the water once, at construction, and turns a share of
 * the climb's time into a distance by sampling its Z curve.
 */
#include "game/workers/WorkerConfig.h"

#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/reflect/Reflect.h"
#include "script/settings/DisplayKeyID.h"

namespace Q7::ScriptGame::Worker {

void AnimationClipMotionCurveInfo::RegisterType()
{
    engine::Reflect<AnimationClipMotionCurveInfo, engine::Asset>("AnimationClipMotionCurveInfo")
        .Field("CurveX", &AnimationClipMotionCurveInfo::CurveX)
        .Field("CurveY", &AnimationClipMotionCurveInfo::CurveY)
        .Field("CurveZ", &AnimationClipMotionCurveInfo::CurveZ);
}

WorkerConfig::WorkerConfig()
{
    const std::string path = QEL::ToDisplayKeyAssetPath(DisplayKeyID::WorkerUpCurveSo, QEL::DisplayKeyType::Prefab);
    // An empty path leaves the curve info null, and ClimbDistance then answers 0 for any progress.
    if (!path.empty()) {
        m_UpCurveInfo = QEL::ResourceMgr::LoadResource<AnimationClipMotionCurveInfo>(path);
    }
}

float WorkerConfig::ClimbDistance(float progress) const
{
    if (!m_UpCurveInfo) {
        return 0;
    }
    const base::Curve& curve = m_UpCurveInfo->CurveZ;
    // With a last key at 2 seconds, progress 0.25 samples the curve at 0.5.
    return curve.Evaluate(curve.EndTime() * progress);
}

} // namespace Q7::ScriptGame::Worker
