#pragma once

#include "actors/motion/MotionCurves.h"
#include "actors/motion/MotionRecords.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Q7::ScriptCore {

/// Runs curve motions: every target of one curve asset follows the asset's baked curves from its own start pose.
class CurveJobMotionImpl
{
public:
    void Append(const MotionTarget& target, const Ptr<AnimationClipCurves>& curves);
    void Append(const std::vector<MotionTarget>& targets, const Ptr<AnimationClipCurves>& curves);
    /// Takes the transform out of the waiting targets at once, and out of its set at the next update.
    void Stop(const Ref<Node>& transform, const Ptr<AnimationClipCurves>& curves);
    void Update(class JobMotion& owner);
    void Clear();

    /// Sets in use, for checks.
    int SetCount() const { return static_cast<int>(m_JobDesc.size()); }
    int TargetCount(const Ptr<AnimationClipCurves>& curves) const;

private:
    struct CurveJobDesc
    {
        Ptr<AnimationClipCurves> Asset;
        std::vector<BlobCurve> Curves;
        std::int64_t AnimLength = 0;
        MotionJobData JobData{1, -1};
    };
    struct CurveStopRecord
    {
        const AnimationClipCurves* Curves;
        Ref<Node> Transform;
    };

    void Process();
    void Submit(JobMotion& owner);
    void Schedule();
    void CarryOutStops();
    /// Computes every started target's frame at the current time.
    static void CurveMotionJob(CurveJobDesc& desc, std::int64_t currentTime);

    std::map<const AnimationClipCurves*, CurveJobDesc> m_JobDesc;
    std::map<const AnimationClipCurves*, std::pair<Ptr<AnimationClipCurves>, std::vector<MotionTarget>>>
        m_AppendingMotions;
    std::vector<const AnimationClipCurves*> m_UpdateCache;
    std::vector<const AnimationClipCurves*> m_DeleteCache;
    std::vector<CurveStopRecord> m_StopCache;
};

/// Runs function motions: a motion function computes every target's pose each frame from its data and its pose.
class FuncJobMotionImpl
{
public:
    void Append(const MotionTarget& target, MotionFunc func);
    void Stop(const Ref<Node>& transform, MotionFunc func);
    void Update();
    void Clear();

    int SetCount() const { return static_cast<int>(m_JobDesc.size()); }
    int TargetCount(MotionFunc func) const;

private:
    struct FuncJobDesc
    {
        MotionFunc FPtr = nullptr;
        MotionJobData JobData{1, -1};
    };
    struct FuncStopRecord
    {
        MotionFunc Func;
        Ref<Node> Transform;
    };

    void Process();
    void Submit();
    void Schedule();
    void CarryOutStops();

    std::map<MotionFunc, FuncJobDesc> m_JobDesc;
    std::map<MotionFunc, std::vector<MotionTarget>> m_AppendingMotions;
    std::vector<MotionFunc> m_UpdateCache;
    std::vector<MotionFunc> m_DeleteCache;
    std::vector<FuncStopRecord> m_StopCache;
};

/// Moves many transforms at once: targets grouped in one set per curve asset or motion function, each set a group
/// of parallel arrays walked once per update. A target played now starts at the next update; a stop takes effect
/// at the next update too. A set is released 30 s after it has nothing left to do. Main thread only.
class JobMotion final : public QEL::SingletonActivableModule<JobMotion>, public QEL::IFrameUpdateEvent
{
public:
    static constexpr std::int64_t JobAutoReleaseTime = 30000;

    void Init() override;
    void DeInit() override;
    void SetActive(bool) override { m_IsActive = true; }
    void Update(float dt) override;
    void Clear();

    void PlayCurve(const MotionTarget& target, const Ptr<AnimationClipCurves>& curves);
    void PlayCurve(const std::vector<MotionTarget>& targets, const Ptr<AnimationClipCurves>& curves);
    void StopCurve(const Ref<Node>& transform, const Ptr<AnimationClipCurves>& curves);
    void PlayFunc(const MotionTarget& target, MotionFunc func);
    void StopFunc(const Ref<Node>& transform, MotionFunc func);

    /// The asset's baked curves, baked on first use and kept until `Clear`.
    const std::vector<BlobCurve>& BlobCurves(const Ptr<AnimationClipCurves>& curveCfg);

    const CurveJobMotionImpl& Curves() const { return m_CurveImpl; }
    const FuncJobMotionImpl& Functions() const { return m_FuncImpl; }

private:
    CurveJobMotionImpl m_CurveImpl;
    FuncJobMotionImpl m_FuncImpl;
    std::map<const AnimationClipCurves*, std::pair<Ptr<AnimationClipCurves>, std::vector<BlobCurve>>> m_BlobCurveCache;
};

} // namespace Q7::ScriptCore
