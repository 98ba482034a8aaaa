#pragma once

#include "actors/motion/MotionCurves.h"
#include "actors/motion/MotionRecords.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "engine/jobs/JobSystem.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace Q7::ScriptCore {

/// Computes the frames of a curve set's targets: every started target follows the baked curves from its start pose.
struct CurveMotionJob
{
    std::span<const BlobCurve> Curves;
    const MotionData* Data = nullptr;
    std::int64_t CurrentTime = 0;
    std::int64_t AnimLength = 0;
    MotionFrame* Frame = nullptr;
    /// Counts the targets whose frame reached the curve's end, when given.
    std::atomic<int>* Ended = nullptr;

    void Execute(int index) const;
    static void ExecuteBatch(void* job, int first, int count);
};

/// Hands a function set's targets, a batch at a time, to the motion function.
struct FuncMotionJob
{
    MotionFunc FPtr = nullptr;
    const MotionData* Data = nullptr;
    MotionFrame* Frame = nullptr;

    static void ExecuteBatch(void* job, int first, int count);
};

/// Reads each live transform's local pose into its frame, with the time since its delay ran out.
struct FrameFetchJob
{
    const MotionData* Data = nullptr;
    std::int64_t CurrentTime = 0;
    MotionFrame* Frame = nullptr;

    static void Execute(void* job, int index, engine::Node& transform);
};

/// Puts each dirty frame on its live transform.
struct FrameApplyJob
{
    const MotionFrame* Frame = nullptr;

    static void Execute(void* job, int index, engine::Node& transform);
};

/// Runs curve motions: every target of one curve asset follows the asset's baked curves from its own start pose.
/// Main thread; the jobs run on the engine's worker threads from one update to the next.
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
    /// The jobs scheduled for the asset's set at the last update; complete when there are none.
    engine::JobHandle Handle(const Ptr<AnimationClipCurves>& curves) const;

private:
    struct CurveJobDesc
    {
        explicit CurveJobDesc(int cap) : JobData(cap, -1) {}

        CurveMotionJob Job;
        FrameApplyJob Apply;
        engine::JobHandle Handle;
        /// The targets that the jobs saw at their end since the last update, so that the update looks for them
        /// only when there are some: every look reads a frame that a worker has just written.
        std::atomic<int> Ended{0};
        MotionJobData JobData;
        /// Keeps the asset, and with it the baked curves' key, while the set lives.
        Ptr<AnimationClipCurves> Asset;
    };
    struct CurveStopRecord
    {
        const AnimationClipCurves* Curves;
        Ref<Node> Transform;
    };
    using PendingList = std::shared_ptr<std::vector<MotionTarget>>;

    void Process();
    void Submit(JobMotion& owner);
    void Schedule();
    void CarryOutStops();
    static void PrepareJob(CurveJobDesc& desc, std::span<const BlobCurve> curves, std::int64_t animLength);

    std::map<const AnimationClipCurves*, CurveJobDesc> m_JobDesc;
    std::map<const AnimationClipCurves*, std::pair<Ptr<AnimationClipCurves>, PendingList>> m_AppendingMotions;
    std::vector<const AnimationClipCurves*> m_UpdateCache;
    std::vector<const AnimationClipCurves*> m_DeleteCache;
    std::vector<CurveStopRecord> m_StopCache;
};

/// Runs function motions: a motion function computes every target's pose each frame from its data and its pose.
/// Main thread; the jobs run on the engine's worker threads from one update to the next.
class FuncJobMotionImpl
{
public:
    void Append(const MotionTarget& target, MotionFunc func);
    void Stop(const Ref<Node>& transform, MotionFunc func);
    void Update();
    void Clear();

    int SetCount() const { return static_cast<int>(m_JobDesc.size()); }
    int TargetCount(MotionFunc func) const;
    engine::JobHandle Handle(MotionFunc func) const;

private:
    struct FuncJobDesc
    {
        explicit FuncJobDesc(int cap) : JobData(cap, -1) {}

        FuncMotionJob Job;
        FrameFetchJob Fetch;
        FrameApplyJob Apply;
        engine::JobHandle Handle;
        MotionJobData JobData;
    };
    struct FuncStopRecord
    {
        MotionFunc Func;
        Ref<Node> Transform;
    };
    using PendingList = std::shared_ptr<std::vector<MotionTarget>>;

    void Process();
    void Submit();
    void Schedule();
    void CarryOutStops();
    static void PrepareJob(FuncJobDesc& desc, MotionFunc pointer);
    /// The function as the jobs call it, made once per function.
    MotionFunc CompiledPointer(MotionFunc func);

    std::map<MotionFunc, FuncJobDesc> m_JobDesc;
    std::map<MotionFunc, PendingList> m_AppendingMotions;
    std::map<MotionFunc, MotionFunc> m_Pointers;
    std::vector<FuncStopRecord> m_StopCache;
    std::vector<MotionFunc> m_UpdateCache;
    std::vector<MotionFunc> m_DeleteCache;
};

/// Moves many transforms at once: targets grouped in one set per curve asset or motion function, each set a group
/// of parallel arrays that jobs on the engine's worker threads walk between one update and the next. A target
/// played now joins its set at the next update and moves in the jobs scheduled there, which the update after
/// completes; a stop takes effect at the next update too. A set is released 30 s after it has nothing left to do.
/// Main thread only.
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
