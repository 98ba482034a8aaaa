/*
 * Keeps named routines in one table and steps them from the frame loop, once in the Animation
 * phase and once at the end of the frame. StartCoroutine enters a routine under its name and
 * begins it at once; StopCoroutine marks it canceled but leaves its entry for the next Advance to
 * erase. Lookups by name skip finished entries, so a name is free again before its entry is gone.
 * CallEndOfFrame bypasses the table.
 */
#include "core/frame/CoroutineMgr.h"

#include "base/containers/OrderedMap.h"
#include "base/log/Log.h"
#include "base/log/StackTrace.h"
#include "base/object/Immortal.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Wait.h"

namespace QEL {
namespace {

constexpr size_t kTooManyRoutines = 1000;

class CoroutineProxy final : public RunningRoutine
{
public:
    using RunningRoutine::RunningRoutine;

    /// A routine that threw is no longer stepped, so it keeps its place until it is stopped.
    bool IsFinished() const { return IsCanceled || (!HasFailed() && (IsDestroyed() || Owner.IsExpired())); }

    Ref<const Object> Owner;
    std::string StackTraceRecord;
    // Advance skips the step while this is false but still erases finished entries, so a suspended
    // routine ends with its owner all the same.
    bool IsRunning = true;
    bool IsCanceled = false;
};

struct RoutineTable
{
    OrderedMap<std::string, Ptr<CoroutineProxy>> ByName;

    RoutineTable()
    {
        FrameLoop::On(FramePhase::Animation).Add([this] { Advance(WaitPoint::Update); });
        FrameLoop::On(FramePhase::EndOfFrame).Add([this] { Advance(WaitPoint::EndOfFrame); });
        FrameLoop::On(FramePhase::Shutdown).Add([] { CoroutineMgr::StopAllCoroutines(); });
    }

    Ptr<CoroutineProxy> FindUnfinished(const std::string& name) const
    {
        const Ptr<CoroutineProxy> proxy = ByName.GetOr(name, nullptr);
        return proxy && !proxy->IsFinished() ? proxy : nullptr;
    }

    void Advance(WaitPoint point)
    {
        for (const Ptr<CoroutineProxy>& proxy : ByName.Values()) {
            // A failed routine does not count as finished until it is canceled, so a destroyed one
            // has to be ruled out separately.
            if (!proxy->IsFinished() && !proxy->IsDestroyed() && proxy->IsRunning) {
                proxy->Advance(point);
            }
        }
        ByName.EraseIf([](const auto& entry) { return entry.second->IsFinished(); });
    }
};

RoutineTable& Table()
{
    return Immortal<RoutineTable>();
}

void SetRunning(const std::string& name, bool isRunning)
{
    if (const Ptr<CoroutineProxy> proxy = Table().FindUnfinished(name)) {
        proxy->IsRunning = isRunning;
    }
}

// Both parameters are taken by value, so they live in the coroutine's frame; references could
// dangle once the caller returns.
template <class Coroutine>
Coroutine CallAfter(Wait wait, Action<> action)
{
    co_await wait;
    action();
}

} // namespace

Ref<RunningRoutine> CoroutineMgr::StartCoroutine(Routine routine, std::string name, Ref<const Object> owner)
{
    // Tested before the new entry goes in, so the first report comes with 1001 entries present,
    // and the start goes on regardless.
    if (Table().ByName.size() > kTooManyRoutines) {
        LogError("Coroutine数量太多!");
    }
    if (name.empty()) {
        name = GetUniqueName("AnonymousCoroutine");
    }
    if (HasCoroutine(name)) {
        LogError(Format("{0}, 失败!", name));
        StopCoroutine(name);
    }

    const Ptr<CoroutineProxy> proxy = New<CoroutineProxy>(std::move(routine), name);
    proxy->Owner = std::move(owner);
    proxy->StackTraceRecord = RecordStackTrace(0, 5);
    // Entered before Begin, so that the routine can already find, suspend or stop itself by name
    // in its first stretch. A stopped entry of the same name is replaced here.
    Table().ByName[name] = proxy;
    proxy->Begin();
    return proxy;
}

void CoroutineMgr::StopCoroutine(const std::string& name)
{
    if (const Ptr<CoroutineProxy> proxy = Table().FindUnfinished(name)) {
        // Set before Stop, so that any code the stop sets off already finds the name free. It is
        // also what lets a failed routine count as finished.
        proxy->IsCanceled = true;
        proxy->Stop();
    }
}

void CoroutineMgr::SuspendCoroutine(const std::string& name)
{
    SetRunning(name, false);
}

void CoroutineMgr::ResumeCoroutine(const std::string& name)
{
    SetRunning(name, true);
}

bool CoroutineMgr::HasCoroutine(const std::string& name)
{
    return Table().FindUnfinished(name) != nullptr;
}

void CoroutineMgr::StopAllCoroutines()
{
    // The table is emptied first, so a routine started while these stop lands in a fresh table and
    // leaves the loop undisturbed.
    for (const auto& [name, proxy] : std::exchange(Table().ByName, {})) {
        proxy->IsCanceled = true;
        proxy->Stop();
    }
}

void CoroutineMgr::DelayCall(float delay, Action<> action)
{
    StartCoroutine(CallAfter<Routine>(Delay(delay), std::move(action)));
}

void CoroutineMgr::CallEndOfFrame(Action<> action)
{
    CallAfter<Task<>>(EndOfFrame(), std::move(action));
}

std::string CoroutineMgr::ToDebuggingString()
{
    std::vector<std::string> descriptions;
    for (const auto& [name, proxy] : Table().ByName) {
        if (!proxy->IsFinished()) {
            descriptions.push_back("CoroutineProxy:" + name + "\n" + proxy->StackTraceRecord);
        }
    }
    return Join("\n", descriptions);
}

std::string CoroutineMgr::GetUniqueName(std::string_view prefix)
{
    static int64_t counter = 0;
    return Format("{0}_{1}_{2}", prefix, counter++, Clock::Now().Ticks());
}

// Not inlined, so that the frame skipped below is always this one.
[[gnu::noinline]] std::string CoroutineMgr::RecordStackTrace(int startIndex, int traceCount)
{
    // Calling an empty std::function would throw, so it is tested first.
    if (!NeedRecordStackTrace || !NeedRecordStackTrace()) {
        return {};
    }
    return base::StackTrace(startIndex + 1, traceCount);
}

} // namespace QEL
