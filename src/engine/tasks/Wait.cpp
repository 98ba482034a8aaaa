#include "engine/tasks/Wait.h"

#include "base/object/Immortal.h"
#include "engine/loop/Time.h"

#include <array>
#include <vector>

namespace engine {
namespace {

/// Frame times are floats: without this, ten frames of 0.1 s could fall short of one second.
constexpr double kTolerance = 1e-6;

struct Waiter
{
    Wait* Condition; ///< Lies in the coroutine's frame.
    std::shared_ptr<detail::TaskState> State;
};

std::vector<Waiter>& WaitersAt(WaitPoint point)
{
    return Immortal<std::array<std::vector<Waiter>, 2>>()[static_cast<std::size_t>(point)];
}

/// The clock is part of the type, so that the condition is small enough to lie inside its function: every frame
/// polls every delay, and that saves each a visit to the heap.
template <double (*Clock)()>
Wait DelayOn(double seconds, CancellationToken token)
{
    auto isOver = [end = Clock() + seconds - kTolerance, frame = Time::FrameCount()] {
        return Time::FrameCount() > frame && Clock() >= end;
    };
    return {WaitPoint::Update, isOver, std::move(token)};
}

} // namespace

Wait::Wait(WaitPoint point, std::function<bool()> isOver, CancellationToken token, bool mayEndAtOnce)
    : m_Point(point), m_IsOver(std::move(isOver)), m_Token(std::move(token)), m_MayEndAtOnce(mayEndAtOnce)
{}

bool Wait::Poll()
{
    try {
        return m_Token.IsCancelled() || m_IsOver();
    } catch (...) {
        m_Error = std::current_exception();
        return true;
    }
}

void Wait::await_resume() const
{
    m_Token.ThrowIfCancelled();
    if (m_Error) {
        std::rethrow_exception(m_Error);
    }
}

void Wait::Enqueue(const detail::PromiseBase& waiter)
{
    WaitersAt(m_Point).push_back({this, waiter.State});
}

Wait NextFrame(CancellationToken token)
{
    return DelayFrames(1, std::move(token));
}

Wait DelayFrames(int frames, CancellationToken token)
{
    auto isOver = [end = Time::FrameCount() + frames] { return Time::FrameCount() >= end; };
    return {WaitPoint::Update, isOver, std::move(token)};
}

Wait EndOfFrame(CancellationToken token)
{
    return {WaitPoint::EndOfFrame, [] { return true; }, std::move(token)};
}

Wait Delay(double seconds, CancellationToken token)
{
    return DelayOn<Time::ScaledTime>(seconds, std::move(token));
}

Wait DelayUnscaled(double seconds, CancellationToken token)
{
    return DelayOn<Time::UnscaledTime>(seconds, std::move(token));
}

Wait DelayRealTime(double seconds, CancellationToken token)
{
    return DelayOn<Time::RealTime>(seconds, std::move(token));
}

Wait WaitUntil(std::function<bool()> condition, CancellationToken token)
{
    return {WaitPoint::Update, std::move(condition), std::move(token), true};
}

Wait WaitWhile(std::function<bool()> condition, CancellationToken token)
{
    return WaitUntil([holds = std::move(condition)] { return !holds(); }, std::move(token));
}

Task<> AsTask(Wait wait)
{
    co_await wait;
}

void detail::ResumeWaits(WaitPoint point)
{
    // Waits that begin during this pass are appended behind it, and get their first turn in the next.
    std::vector<Waiter>& waiters = WaitersAt(point);
    for (std::size_t i = 0, count = waiters.size(); i < count; ++i) {
        if (!waiters[i].State->Coroutine || waiters[i].Condition->Poll()) {
            std::exchange(waiters[i].State, nullptr)->Resume();
        }
    }
    std::erase_if(waiters, [](const Waiter& waiter) { return !waiter.State; });
}

void detail::DropWaits()
{
    WaitersAt(WaitPoint::Update).clear();
    WaitersAt(WaitPoint::EndOfFrame).clear();
}

} // namespace engine
