#include "actors/motion/JobMotion.h"

#include "core/events/AppEvents.h"
#include "core/events/EventMgr.h"
#include "net/time/GameTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Q7::ScriptCore {
namespace {

constexpr int kBatch = 3;
const char* const kListener = "JobMotion";

std::int64_t Now()
{
    return QEL::GameTime::I().Time();
}

/// Puts the dirty frames on their transforms; a destroyed transform is passed over.
void FrameApplyJob(MotionJobData& set)
{
    for (int i = 0; i < set.Length(); ++i) {
        const MotionFrame& frame = set.Frame[i];
        const Ref<Node>& transform = set.Transforms.Array[i];
        if (frame.Dirty && transform) {
            transform->SetLocalPosition(frame.Pos);
            transform->SetLocalRotation(frame.Rot);
        }
    }
}

/// Reads each live transform's pose into its frame, with the time since its delay ran out.
void FrameFetchJob(MotionJobData& set, std::int64_t currentTime)
{
    for (int i = 0; i < set.Length(); ++i) {
        if (const Ref<Node>& transform = set.Transforms.Array[i]) {
            const MotionData& data = set.Data[i];
            set.Frame[i] = {transform->LocalPosition(), transform->LocalRotation(),
                            currentTime - data.StartTime - data.Delay, false, false};
        }
    }
}

/// Runs the motion function over the set in batches of three, as the jobs would.
void FuncMotionJob(MotionFunc func, MotionJobData& set)
{
    for (int first = 0; first < set.Length(); first += kBatch) {
        func(std::min(kBatch, set.Length() - first), &set.Data[first], &set.Frame[first]);
    }
}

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
    std::int64_t largestDelay = 0;
    for (const MotionTarget& target : targets) {
        MotionData data = target.Data;
        data.StartTime = now;
        set.Add(target.Transform, data, MotionFrame{});
        largestDelay = std::max(largestDelay, target.Data.Delay);
    }
    return largestDelay;
}

} // namespace

// ---- Curves

void CurveJobMotionImpl::Append(const MotionTarget& target, const Ptr<AnimationClipCurves>& curves)
{
    if (!curves) {
        return;
    }
    auto& pending = m_AppendingMotions[curves.Get()];
    pending.first = curves;
    pending.second.push_back(target);
}

void CurveJobMotionImpl::Append(const std::vector<MotionTarget>& targets, const Ptr<AnimationClipCurves>& curves)
{
    for (const MotionTarget& target : targets) {
        Append(target, curves);
    }
}

void CurveJobMotionImpl::Stop(const Ref<Node>& transform, const Ptr<AnimationClipCurves>& curves)
{
    if (const auto pending = m_AppendingMotions.find(curves.Get()); pending != m_AppendingMotions.end()) {
        RemoveFirstPending(pending->second.second, transform);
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

void CurveJobMotionImpl::Update(JobMotion& owner)
{
    Process();
    Submit(owner);
    Schedule();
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
        MotionJobData& set = desc.JobData;
        // A set outlives its release time while it has targets, so that they still reach their last pose.
        if (set.EndTime > 0 && set.EndTime < now && set.Length() == 0) {
            m_DeleteCache.push_back(key);
            continue;
        }
        for (int i = 0; i < set.Length(); ++i) {
            if (set.Frame[i].IsEnd) {
                m_StopCache.push_back({key, set.Transforms.Array[i]});
            }
        }
    }
    for (const AnimationClipCurves* key : m_DeleteCache) {
        m_JobDesc.at(key).JobData.Dispose();
        m_JobDesc.erase(key);
    }
    CarryOutStops();
}

void CurveJobMotionImpl::CarryOutStops()
{
    for (const CurveStopRecord& stop : m_StopCache) {
        if (const auto found = m_JobDesc.find(stop.Curves); found != m_JobDesc.end()) {
            int index = 0;
            found->second.JobData.RemoveAtSwapBack(stop.Transform, index);
        }
    }
    m_StopCache.clear();
}

void CurveJobMotionImpl::Submit(JobMotion& owner)
{
    const std::int64_t now = Now();
    for (auto& [key, pending] : m_AppendingMotions) {
        auto found = m_JobDesc.find(key);
        if (found == m_JobDesc.end()) {
            found = m_JobDesc.emplace(key, CurveJobDesc{}).first;
            found->second.JobData = MotionJobData(static_cast<int>(pending.second.size()), -1);
        }
        CurveJobDesc& desc = found->second;
        const std::int64_t largestDelay = AddTargets(desc.JobData, pending.second, now);
        desc.Asset = pending.first;
        desc.Curves = owner.BlobCurves(pending.first);
        desc.AnimLength = static_cast<std::int64_t>(pending.first->Length * 1000);
        desc.JobData.EndTime = now + largestDelay + desc.AnimLength + JobMotion::JobAutoReleaseTime;
    }
    m_AppendingMotions.clear();
}

void CurveJobMotionImpl::Schedule()
{
    const std::int64_t now = Now();
    for (auto& [key, desc] : m_JobDesc) {
        if (desc.JobData.Length() > 0) {
            CurveMotionJob(desc, now);
            FrameApplyJob(desc.JobData);
        }
    }
}

void CurveJobMotionImpl::CurveMotionJob(CurveJobDesc& desc, std::int64_t currentTime)
{
    MotionJobData& set = desc.JobData;
    for (int i = 0; i < set.Length(); ++i) {
        MotionFrame& frame = set.Frame[i];
        const MotionData& data = set.Data[i];
        frame.Dirty = false;
        const std::int64_t elapsed = currentTime - data.StartTime - data.Delay;
        if (elapsed < 1) {
            continue;
        }
        float t = static_cast<float>(elapsed) / static_cast<float>(desc.AnimLength);
        if (t > 1 || std::isnan(t)) {
            t = 1;
        }
        if (t < 0) {
            continue;
        }
        float values[6] = {};
        for (const BlobCurve& curve : desc.Curves) {
            const auto property = static_cast<int>(curve.Property());
            if (property >= 0 && property < 6) {
                values[property] = curve.Evaluate(t);
            }
        }
        frame.Pos = data.StartPos + Vector3(values[0], values[1], values[2]);
        const Quaternion qX = Quaternion::AngleAxis(values[3], Vector3::Right);
        const Quaternion qY = Quaternion::AngleAxis(values[4], Vector3::Up);
        const Quaternion qZ = Quaternion::AngleAxis(values[5], Vector3::Forward);
        frame.Rot = data.StartRot * (qY * qX * qZ);
        frame.Dirty = true;
        frame.IsEnd = std::abs(1 - t) < std::numeric_limits<float>::denorm_min();
    }
}

void CurveJobMotionImpl::Clear()
{
    m_AppendingMotions.clear();
    for (auto& [key, desc] : m_JobDesc) {
        desc.JobData.Dispose();
    }
    m_JobDesc.clear();
    m_StopCache.clear();
}

// ---- Functions

void FuncJobMotionImpl::Append(const MotionTarget& target, MotionFunc func)
{
    if (func) {
        m_AppendingMotions[func].push_back(target);
    }
}

void FuncJobMotionImpl::Stop(const Ref<Node>& transform, MotionFunc func)
{
    if (const auto pending = m_AppendingMotions.find(func); pending != m_AppendingMotions.end()) {
        RemoveFirstPending(pending->second, transform);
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

void FuncJobMotionImpl::Update()
{
    Process();
    Submit();
    Schedule();
}

void FuncJobMotionImpl::Process()
{
    m_UpdateCache.clear();
    m_DeleteCache.clear();
    for (const auto& [key, desc] : m_JobDesc) {
        m_UpdateCache.push_back(key);
    }
    for (const MotionFunc key : m_UpdateCache) {
        MotionJobData& set = m_JobDesc.at(key).JobData;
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
            int index = 0;
            found->second.JobData.RemoveAtSwapBack(stop.Transform, index);
        }
    }
    m_StopCache.clear();
}

void FuncJobMotionImpl::Submit()
{
    const std::int64_t now = Now();
    for (auto& [func, pending] : m_AppendingMotions) {
        auto found = m_JobDesc.find(func);
        if (found == m_JobDesc.end()) {
            found = m_JobDesc.emplace(func, FuncJobDesc{}).first;
            found->second.FPtr = func;
            found->second.JobData = MotionJobData(static_cast<int>(pending.size()), -1);
        }
        AddTargets(found->second.JobData, pending, now);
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
        FrameFetchJob(set, now);
        FuncMotionJob(desc.FPtr, set);
        FrameApplyJob(set);
    }
}

void FuncJobMotionImpl::Clear()
{
    m_AppendingMotions.clear();
    for (auto& [key, desc] : m_JobDesc) {
        desc.JobData.Dispose();
    }
    m_JobDesc.clear();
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
    QEL::EventMgr::I().UnregisterEvent(std::string(kListener));
    Clear();
}

void JobMotion::Clear()
{
    m_FuncImpl.Clear();
    m_CurveImpl.Clear();
    m_BlobCurveCache.clear();
}

void JobMotion::Update(float)
{
    if (!m_IsActive) {
        return;
    }
    m_FuncImpl.Update();
    m_CurveImpl.Update(*this);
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

void JobMotion::PlayFunc(const MotionTarget& target, MotionFunc func)
{
    m_FuncImpl.Append(target, func);
}

void JobMotion::StopFunc(const Ref<Node>& transform, MotionFunc func)
{
    m_FuncImpl.Stop(transform, func);
}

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
