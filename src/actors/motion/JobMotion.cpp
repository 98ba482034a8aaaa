/*
 * Moves transforms in sets, one per curve asset or motion function, by chained jobs that compute
 * local poses and write them back. Play calls fill waiting lists and stop calls leave records;
 * `Update` then runs `Process`, `Submit` and `Schedule` for the function sets and after them for
 * the curve sets. `Process` completes the previous jobs, removes stopped targets and deletes idle
 * sets, `Submit` moves waiting targets into sets, and `Schedule` starts new jobs. Those jobs hold
 * raw pointers into a set's arrays, so the arrays must not change between `Schedule` and the next
 * `Process`.
 */
#include "actors/motion/JobMotion.h"

#include "core/events/AppEvents.h"
#include "core/events/EventMgr.h"
#include "core/pool/Pool.h"
#include "net/time/GameTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Q7::ScriptCore {
namespace {

constexpr int kBatch = 3;
// The quit handler is registered under this name, and `DeInit` has to pass the same one to remove
// it.
const char* const kListener = "JobMotion";

using PendingPool = QEL::Utility::ListPool<MotionTarget>;

std::int64_t Now()
{
    return QEL::GameTime::I().Time();
}

// Erases one entry at most, so a transform queued twice is still queued once afterwards; an absent
// one changes nothing.
void RemoveFirstPending(std::vector<MotionTarget>& pending, const Ref<Node>& transform)
{
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [&](const MotionTarget& target) { return target.Transform == transform; });
    if (found != pending.end()) {
        pending.erase(found);
    }
}

/// Adds the targets to the set, each starting now; a transform that is in the set already goes on as it was.
std::int64_t AddTargets(MotionJobData& set, const std::vector<MotionTarget>& targets, std::int64_t now)
{
    // Covers every target in the list, even one that the set refuses, and is never below 0.
    std::int64_t largestDelay = 0;
    for (const MotionTarget& target : targets) {
        MotionData data = target.Data;
        // Replaces the caller's value, so the delay counts from the update that takes the target
        // in, not from the play call.
        data.StartTime = now;
        set.Add(target.Transform, data, MotionFrame{});
        largestDelay = std::max(largestDelay, target.Data.Delay);
    }
    return largestDelay;
}

/// Takes the transform out of the set when it is there.
void CarryOutStop(MotionJobData& set, const Ref<Node>& transform)
{
    // The index is an output that is not needed here. An absent transform is no error, so the same
    // stop may be recorded twice.
    int index = 0;
    set.RemoveAtSwapBack(transform, index);
}

} // namespace

// ---- Jobs

void CurveMotionJob::Execute(int index) const
{
    MotionFrame& frame = Frame[index];
    const MotionData& data = Data[index];
    // Cleared before the early returns, so that `FrameApplyJob` leaves a target alone while its
    // delay runs.
    frame.Dirty = false;
    // In milliseconds: start 1000, delay 200 and current time 1700 give 500, and with an
    // `AnimLength` of 1000 t becomes 0.5.
    const std::int64_t elapsed = CurrentTime - data.StartTime - data.Delay;
    if (elapsed < 1) {
        return;
    }
    float t = static_cast<float>(elapsed) / static_cast<float>(AnimLength);
    // A zero `AnimLength` makes the quotient infinite and lands here too, so the target goes
    // straight to its end pose. The clamp also makes t exactly 1 on a late update, which the end
    // test below relies on.
    if (t > 1 || std::isnan(t)) {
        t = 1;
    }
    if (t < 0) {
        return;
    }
    // Named rather than in an array indexed by the property: each value is stored on its own between the calls, and
    // a wider load of two of them from an array cannot be served by those stores, so it waited for every store
    // before it, the last target's frame among them.
    Vector3 offset;
    Vector3 euler;
    for (const BlobCurve& curve : Curves) {
        switch (curve.Property()) {
        case CurveProperty::LocalPosX:
            offset.x = curve.Evaluate(t);
            break;
        case CurveProperty::LocalPosY:
            offset.y = curve.Evaluate(t);
            break;
        case CurveProperty::LocalPosZ:
            offset.z = curve.Evaluate(t);
            break;
        case CurveProperty::LocalEulerX:
            euler.x = curve.Evaluate(t);
            break;
        case CurveProperty::LocalEulerY:
            euler.y = curve.Evaluate(t);
            break;
        case CurveProperty::LocalEulerZ:
            euler.z = curve.Evaluate(t);
            break;
        }
    }
    frame.Pos = data.StartPos + offset;
    const Quaternion qX = Quaternion::AngleAxis(euler.x, Vector3::Right);
    const Quaternion qY = Quaternion::AngleAxis(euler.y, Vector3::Up);
    const Quaternion qZ = Quaternion::AngleAxis(euler.z, Vector3::Forward);
    // Read from right to left: the turn about Forward comes first, then Right, then Up. The start
    // rotation stands outermost, so the offsets turn the target about its own starting axes.
    frame.Rot = data.StartRot * (qY * qX * qZ);
    frame.Dirty = true;
    // No non-zero difference is below the smallest denormal, so this holds for t exactly 1 and not
    // for 0.999.
    frame.IsEnd = std::abs(1 - t) < std::numeric_limits<float>::denorm_min();
    if (frame.IsEnd && Ended != nullptr) {
        // Relaxed order is enough, because the main thread reads the count after it has completed
        // the jobs.
        Ended->fetch_add(1, std::memory_order_relaxed);
    }
}

void CurveMotionJob::ExecuteBatch(void* job, int first, int count)
{
    const auto& curveJob = *static_cast<const CurveMotionJob*>(job);
    for (int index = first; index < first + count; ++index) {
        curveJob.Execute(index);
    }
}

// Shifts both arrays to the batch, so the function counts from 0 in each call: with first 3 and
// count 3, its entries 0 to 2 are targets 3 to 5. It must not take its loop index for a place in
// the set.
void FuncMotionJob::ExecuteBatch(void* job, int first, int count)
{
    const auto& funcJob = *static_cast<const FuncMotionJob*>(job);
    funcJob.FPtr(count, funcJob.Data + first, funcJob.Frame + first);
}

// Overwrites the whole frame with both flags off, so a pose is applied only if the motion function
// sets `Dirty` again. The time is negative during the delay: start 1000, delay 500 and current
// time 1200 give -300, which the function has to handle itself.
void FrameFetchJob::Execute(void* job, int index, engine::Node& transform)
{
    const auto& fetch = *static_cast<const FrameFetchJob*>(job);
    const MotionData& data = fetch.Data[index];
    fetch.Frame[index] = {transform.LocalPosition(), transform.LocalRotation(),
                          fetch.CurrentTime - data.StartTime - data.Delay, false, false};
}

void FrameApplyJob::Execute(void* job, int index, engine::Node& transform)
{
    const MotionFrame& frame = static_cast<const FrameApplyJob*>(job)->Frame[index];
    if (frame.Dirty) {
        transform.SetLocalPosition(frame.Pos);
        transform.SetLocalRotation(frame.Rot);
    }
}

// ---- Curves

void CurveJobMotionImpl::Append(const MotionTarget& target, const Ptr<AnimationClipCurves>& curves)
{
    if (!curves) {
        return;
    }
    auto& [asset, pending] = m_AppendingMotions[curves.Get()];
    if (!pending) {
        // Holds the asset while its targets wait, since the map key is a bare address.
        asset = curves;
        pending = PendingPool::Get();
    }
    pending->push_back(target);
}

void CurveJobMotionImpl::Append(const std::vector<MotionTarget>& targets, const Ptr<AnimationClipCurves>& curves)
{
    for (const MotionTarget& target : targets) {
        Append(target, curves);
    }
}

// A transform can be waiting and in the set at once, so both places are looked at. Stops are
// carried out before `Submit`, so a stop followed by a play ahead of the next update restarts the
// motion with the new target's data.
void CurveJobMotionImpl::Stop(const Ref<Node>& transform, const Ptr<AnimationClipCurves>& curves)
{
    if (const auto pending = m_AppendingMotions.find(curves.Get()); pending != m_AppendingMotions.end()) {
        RemoveFirstPending(*pending->second.second, transform);
    }
    if (m_JobDesc.contains(curves.Get())) {
        m_StopCache.push_back({curves.Get(), transform});
    }
}

int CurveJobMotionImpl::TargetCount(const Ptr<AnimationClipCurves>& curves) const
{
    const auto found = m_JobDesc.find(curves.Get());
    return found == m_JobDesc.end() ? 0 : found->second.JobData.Length();
}

engine::JobHandle CurveJobMotionImpl::Handle(const Ptr<AnimationClipCurves>& curves) const
{
    const auto found = m_JobDesc.find(curves.Get());
    return found == m_JobDesc.end() ? engine::JobHandle() : found->second.Handle;
}

// Stops have to be carried out before new targets arrive, because a set refuses a transform that
// it still holds.
void CurveJobMotionImpl::Update(JobMotion& owner)
{
    Process();
    Submit(owner);
    Schedule();
}

// Takes the array addresses afresh, since adding targets can reallocate the vectors. `CurrentTime`
// stays 0 until `Schedule` fills it in. The address of `Ended` holds as long as the entry does,
// because std::map does not move its nodes.
void CurveJobMotionImpl::PrepareJob(CurveJobDesc& desc, std::span<const BlobCurve> curves, std::int64_t animLength)
{
    desc.Job = {curves, desc.JobData.Data.data(), 0, animLength, desc.JobData.Frame.data(), &desc.Ended};
    desc.Apply = {desc.JobData.Frame.data()};
    desc.Handle = {};
}

void CurveJobMotionImpl::Process()
{
    if (m_JobDesc.empty()) {
        return;
    }
    m_UpdateCache.clear();
    m_DeleteCache.clear();
    for (const auto& [key, desc] : m_JobDesc) {
        m_UpdateCache.push_back(key);
    }
    const std::int64_t now = Now();
    for (const AnimationClipCurves* key : m_UpdateCache) {
        CurveJobDesc& desc = m_JobDesc.at(key);
        // Must come before the reads of `Ended` and `Frame` and before any removal, as workers may
        // still be writing them.
        desc.Handle.Complete();
        MotionJobData& set = desc.JobData;
        // A set outlives its release time while it has targets, so that they still reach their last pose when the
        // updates stopped for longer than the release time, as they do while the game is in the background.
        if (set.EndTime > 0 && set.EndTime < now && set.Length() == 0) {
            m_DeleteCache.push_back(key);
            continue;
        }
        if (set.Length() > 0) {
            if (desc.Ended.load(std::memory_order_relaxed) > 0) {
                desc.Ended.store(0, std::memory_order_relaxed);
                for (int i = 0; i < set.Length(); ++i) {
                    if (set.Frame[i].IsEnd) {
                        // Recorded rather than removed here: a removal would swap the last target
                        // into slot i and the loop would step past it. The end pose is on the
                        // transform already, since the completed handle includes the apply job.
                        m_StopCache.push_back({key, set.Transforms.Array[i]});
                    }
                }
            }
            // The job's own curves and length are passed back in because the assignment replaces
            // the whole job.
            PrepareJob(desc, desc.Job.Curves, desc.Job.AnimLength);
        }
    }
    for (const AnimationClipCurves* key : m_DeleteCache) {
        m_JobDesc.at(key).JobData.Dispose();
        m_JobDesc.erase(key);
    }
    if (!m_StopCache.empty()) {
        CarryOutStops();
    }
}

void CurveJobMotionImpl::CarryOutStops()
{
    for (const CurveStopRecord& stop : m_StopCache) {
        // The set may have been deleted a moment ago in the same `Process`; its stops are then
        // dropped.
        if (const auto found = m_JobDesc.find(stop.Curves); found != m_JobDesc.end()) {
            CarryOutStop(found->second.JobData, stop.Transform);
        }
    }
    m_StopCache.clear();
}

void CurveJobMotionImpl::Submit(JobMotion& owner)
{
    if (m_AppendingMotions.empty()) {
        return;
    }
    const std::int64_t now = Now();
    for (auto& [key, pending] : m_AppendingMotions) {
        auto& [asset, targets] = pending;
        // The list's size is the capacity of a new set and is ignored for an existing one. A list
        // that `Stop` emptied still makes a set, which goes once its release time has passed.
        CurveJobDesc& desc = m_JobDesc.try_emplace(key, static_cast<int>(targets->size())).first->second;
        desc.Asset = asset;
        const std::int64_t largestDelay = AddTargets(desc.JobData, *targets, now);
        // The job keeps a span over this vector, so the cache entry has to outlive the jobs.
        const std::vector<BlobCurve>& curves = owner.BlobCurves(asset);
        // Seconds become whole milliseconds: 1.5 gives 1500.
        const auto animLength = static_cast<std::int64_t>(asset->Length * 1000);
        // At 10000, with a largest delay of 500 and 2 s of curve, this is 42500. A later list may
        // bring the time forward, which cuts no target short because `Process` keeps a set that
        // still has some.
        desc.JobData.EndTime = now + largestDelay + animLength + JobMotion::JobAutoReleaseTime;
        PrepareJob(desc, curves, animLength);
        PendingPool::Release(std::move(targets));
    }
    m_AppendingMotions.clear();
}

void CurveJobMotionImpl::Schedule()
{
    const std::int64_t now = Now();
    for (auto& [key, desc] : m_JobDesc) {
        MotionJobData& set = desc.JobData;
        if (set.Length() == 0) {
            continue;
        }
        desc.Job.CurrentTime = now;
        const engine::JobHandle curves =
            engine::Jobs::ScheduleParallelFor(&CurveMotionJob::ExecuteBatch, &desc.Job, set.Length(), kBatch);
        // The apply job depends on the curve job, so waiting for this one handle covers both.
        desc.Handle =
            engine::Jobs::ScheduleTransforms(&FrameApplyJob::Execute, &desc.Apply, set.Transforms.Array, curves);
    }
}

// Running jobs are completed before their arrays are emptied. Waiting targets are dropped without
// having moved, and their lists go back to the pool.
void CurveJobMotionImpl::Clear()
{
    for (auto& [key, pending] : m_AppendingMotions) {
        PendingPool::Release(std::move(pending.second));
    }
    m_AppendingMotions.clear();
    for (auto& [key, desc] : m_JobDesc) {
        desc.Handle.Complete();
        desc.JobData.Dispose();
    }
    m_JobDesc.clear();
    m_StopCache.clear();
}

// ---- Functions

void FuncJobMotionImpl::Append(const MotionTarget& target, MotionFunc func)
{
    if (!func) {
        return;
    }
    PendingList& pending = m_AppendingMotions[func];
    if (!pending) {
        pending = PendingPool::Get();
    }
    pending->push_back(target);
}

// Nothing here looks for the end of a function motion, so a target stays in its set until it is
// stopped or everything is cleared.
void FuncJobMotionImpl::Stop(const Ref<Node>& transform, MotionFunc func)
{
    if (const auto pending = m_AppendingMotions.find(func); pending != m_AppendingMotions.end()) {
        RemoveFirstPending(*pending->second, transform);
    }
    if (m_JobDesc.contains(func)) {
        m_StopCache.push_back({func, transform});
    }
}

int FuncJobMotionImpl::TargetCount(MotionFunc func) const
{
    const auto found = m_JobDesc.find(func);
    return found == m_JobDesc.end() ? 0 : found->second.JobData.Length();
}

engine::JobHandle FuncJobMotionImpl::Handle(MotionFunc func) const
{
    const auto found = m_JobDesc.find(func);
    return found == m_JobDesc.end() ? engine::JobHandle() : found->second.Handle;
}

void FuncJobMotionImpl::Update()
{
    Process();
    Submit();
    Schedule();
}

// The pointer comes by value, so `Process` can pass in the very field that is overwritten here.
// The three jobs share one frame array, which carries the pose from fetch to function to apply.
void FuncJobMotionImpl::PrepareJob(FuncJobDesc& desc, MotionFunc pointer)
{
    MotionJobData& set = desc.JobData;
    desc.Job = {pointer, set.Data.data(), set.Frame.data()};
    desc.Fetch = {set.Data.data(), 0, set.Frame.data()};
    desc.Apply = {set.Frame.data()};
    desc.Handle = {};
}

// There is no job compiler here: a function runs as it was built, and the cache holds it as given.
MotionFunc FuncJobMotionImpl::CompiledPointer(MotionFunc func)
{
    return m_Pointers.try_emplace(func, func).first->second;
}

// `EndTime` is a deadline only while above 0. If the last target leaves in the update at 5000 and
// the next update comes at 5016, that one sets 35016, and the first update past that time deletes
// the set. A target that joins in between puts it back to 0.
void FuncJobMotionImpl::Process()
{
    m_UpdateCache.clear();
    m_DeleteCache.clear();
    for (const auto& [key, desc] : m_JobDesc) {
        m_UpdateCache.push_back(key);
    }
    for (const MotionFunc key : m_UpdateCache) {
        FuncJobDesc& desc = m_JobDesc.at(key);
        desc.Handle.Complete();
        MotionJobData& set = desc.JobData;
        const std::int64_t now = Now();
        if (set.EndTime > 0) {
            if (set.Length() > 0) {
                set.EndTime = 0;
            } else if (set.EndTime < now) {
                m_DeleteCache.push_back(key);
                continue;
            }
        }
        if (set.EndTime <= 0 && set.Length() == 0) {
            set.EndTime = now + JobMotion::JobAutoReleaseTime;
        }
        PrepareJob(desc, desc.Job.FPtr);
    }
    for (const MotionFunc key : m_DeleteCache) {
        m_JobDesc.at(key).JobData.Dispose();
        m_JobDesc.erase(key);
    }
    CarryOutStops();
}

void FuncJobMotionImpl::CarryOutStops()
{
    for (const FuncStopRecord& stop : m_StopCache) {
        if (const auto found = m_JobDesc.find(stop.Func); found != m_JobDesc.end()) {
            CarryOutStop(found->second.JobData, stop.Transform);
        }
    }
    m_StopCache.clear();
}

void FuncJobMotionImpl::Submit()
{
    if (m_AppendingMotions.empty()) {
        return;
    }
    const std::int64_t now = Now();
    for (auto& [func, pending] : m_AppendingMotions) {
        const auto [found, created] = m_JobDesc.try_emplace(func, static_cast<int>(pending->size()));
        FuncJobDesc& desc = found->second;
        const MotionFunc pointer = created ? CompiledPointer(func) : desc.Job.FPtr;
        // The largest delay is not used, because a motion without an end gives no release time to
        // work out.
        AddTargets(desc.JobData, *pending, now);
        PrepareJob(desc, pointer);
        PendingPool::Release(std::move(pending));
    }
    m_AppendingMotions.clear();
}

void FuncJobMotionImpl::Schedule()
{
    const std::int64_t now = Now();
    for (auto& [func, desc] : m_JobDesc) {
        MotionJobData& set = desc.JobData;
        if (set.Length() == 0) {
            continue;
        }
        desc.Fetch.CurrentTime = now;
        // Runs first, so that the function starts from the live pose, including what other code
        // did to it. `PrepareJob` has reset the handle passed as the dependency.
        const engine::JobHandle fetch =
            engine::Jobs::ScheduleTransforms(&FrameFetchJob::Execute, &desc.Fetch, set.Transforms.Array, desc.Handle);
        // Gets no time of its own: the fetch job has put it into the frames.
        const engine::JobHandle motion =
            engine::Jobs::ScheduleParallelFor(&FuncMotionJob::ExecuteBatch, &desc.Job, set.Length(), kBatch, fetch);
        desc.Handle =
            engine::Jobs::ScheduleTransforms(&FrameApplyJob::Execute, &desc.Apply, set.Transforms.Array, motion);
    }
}

void FuncJobMotionImpl::Clear()
{
    for (auto& [func, pending] : m_AppendingMotions) {
        PendingPool::Release(std::move(pending));
    }
    m_AppendingMotions.clear();
    for (auto& [func, desc] : m_JobDesc) {
        desc.Handle.Complete();
        desc.JobData.Dispose();
    }
    m_JobDesc.clear();
    m_Pointers.clear();
    m_StopCache.clear();
}

// ---- The module

void JobMotion::Init()
{
    QEL::EventMgr::I().RegisterEvent(std::string(kListener),
                                     [](const QEL::TEventApplicationQuit&) { JobMotion::I().Clear(); });
}

void JobMotion::DeInit()
{
    // After a quit event `Clear` runs here a second time, which finds the containers empty.
    QEL::EventMgr::I().UnregisterEvent(std::string(kListener));
    Clear();
}

// The sets go first, since their jobs evaluate the curves that are then disposed of. References
// from `BlobCurves` are no longer valid after this.
void JobMotion::Clear()
{
    m_FuncImpl.Clear();
    m_CurveImpl.Clear();
    for (auto& [key, cached] : m_BlobCurveCache) {
        for (BlobCurve& curve : cached.second) {
            curve.Dispose();
        }
    }
    m_BlobCurveCache.clear();
}

// The frame time is ignored, because poses follow from game time. While the module is inactive,
// plays and stops collect in their lists until the first active update.
void JobMotion::Update(float)
{
    if (!m_IsActive) {
        return;
    }
    m_FuncImpl.Update();
    m_CurveImpl.Update(*this);
    // Comes after both kinds are scheduled, so that one call covers the jobs of both.
    engine::JobHandle::ScheduleBatchedJobs();
}

void JobMotion::PlayCurve(const MotionTarget& target, const Ptr<AnimationClipCurves>& curves)
{
    m_CurveImpl.Append(target, curves);
}

void JobMotion::PlayCurve(const std::vector<MotionTarget>& targets, const Ptr<AnimationClipCurves>& curves)
{
    m_CurveImpl.Append(targets, curves);
}

void JobMotion::StopCurve(const Ref<Node>& transform, const Ptr<AnimationClipCurves>& curves)
{
    m_CurveImpl.Stop(transform, curves);
}

// The function is also the grouping key, so targets that differ only in `CustomParam4f` share a
// set.
void JobMotion::PlayFunc(const MotionTarget& target, MotionFunc func)
{
    m_FuncImpl.Append(target, func);
}

void JobMotion::StopFunc(const Ref<Node>& transform, MotionFunc func)
{
    m_FuncImpl.Stop(transform, func);
}

// The asset must not be null, as a miss dereferences it. The entry keeps the asset, so its address
// cannot come to mean another one, and the returned reference stays valid while further assets are
// added.
const std::vector<BlobCurve>& JobMotion::BlobCurves(const Ptr<AnimationClipCurves>& curveCfg)
{
    auto found = m_BlobCurveCache.find(curveCfg.Get());
    if (found == m_BlobCurveCache.end()) {
        found = m_BlobCurveCache
                    .emplace(curveCfg.Get(), std::pair(curveCfg, JobMotionUtil::BlobCurveNativeArray(*curveCfg)))
                    .first;
    }
    return found->second.second;
}

} // namespace Q7::ScriptCore
