#include "engine/tasks/Wait.h"

#include "base/object/Immortal.h"
#include "engine/loop/Time.h"

#include <array>
#include <atomic>
#include <vector>

namespace engine {
namespace {

/// Frame times are floats: without this, ten frames of 0.1 s could fall short of one second.
constexpr double kTolerance = 1e-6;

/// What stands still through a pass of the waiters: the frame and its clocks, but for the real time.
struct PassTime
{
    int Frame = Time::FrameCount();
    double Scaled = Time::ScaledTime();
    double Unscaled = Time::UnscaledTime();
};

/// Every pass visits every waiter, most of them delays: a delay is told from its entry here, without a visit to its
/// coroutine's frame or a call through a condition.
struct Waiter
{
    Wait* Condition;                          ///< Lies in the coroutine's frame.
    std::shared_ptr<detail::TaskState> State; ///< None once it has continued.
    CancellationToken Token;                  ///< A delay's.
    const std::atomic<bool>* Cancelled;       ///< Its token's, or none.
    double (*Clock)();                        ///< A delay's, or none.
    double End;
    int Frame;

    bool IsOver(const PassTime& now) const
    {
        if (Clock) {
            // The frame of a delay's coroutine is not read until it is over; one that was destroyed (which only the
            // loop's shutdown does) is let go then, and its waiter goes with it.
            if (Cancelled && Cancelled->load()) {
                return true;
            }
            if (now.Frame <= Frame) {
                return false;
            }
            const double time = Clock == &Time::ScaledTime     ? now.Scaled
                                : Clock == &Time::UnscaledTime ? now.Unscaled
                                                               : Clock();
            return time >= End;
        }
        return !State->Coroutine || Condition->Poll();
    }
};

struct Waiters
{
    std::vector<Waiter> List;
    std::size_t Holes = 0;
};

Waiters& WaitersAt(WaitPoint point)
{
    return Immortal<std::array<Waiters, 2>>()[static_cast<std::size_t>(point)];
}

template <double (*Clock)()>
Wait DelayOn(double seconds, CancellationToken token)
{
    return {Clock, Clock() + seconds - kTolerance, Time::FrameCount(), std::move(token)};
}

} // namespace

Wait::Wait(WaitPoint point, std::function<bool()> isOver, CancellationToken token, bool mayEndAtOnce)
    : m_Point(point), m_IsOver(std::move(isOver)), m_Token(std::move(token)), m_MayEndAtOnce(mayEndAtOnce)
{}

Wait::Wait(double (*clock)(), double end, int frame, CancellationToken token)
    : m_Point(WaitPoint::Update),
      m_Token(std::move(token)),
      m_MayEndAtOnce(false),
      m_Clock(clock),
      m_End(end),
      m_Frame(frame)
{}

bool Wait::Poll()
{
    try {
        if (m_Clock) {
            return m_Token.IsCancelled() || (Time::FrameCount() > m_Frame && m_Clock() >= m_End);
        }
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
    CancellationToken token = m_Clock ? m_Token : CancellationToken();
    const std::atomic<bool>* cancelled = token.CancelledFlag();
    WaitersAt(m_Point).List.push_back({this, waiter.State, std::move(token), cancelled, m_Clock, m_End, m_Frame});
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
    // Waits that begin during this pass are appended behind it, and get their first turn in the next. Those that
    // continued leave holes, closed in order once they are an eighth of the list: a few continue in each frame, and
    // closing them at once would move all those behind them.
    Waiters& waiters = WaitersAt(point);
    const PassTime now;
    for (std::size_t i = 0, count = waiters.List.size(); i < count; ++i) {
        // A condition may start waits of its own, which may move the list.
        if (waiters.List[i].State && waiters.List[i].IsOver(now)) {
            Waiter& waiter = waiters.List[i];
            waiter.Token = {};
            ++waiters.Holes;
            std::exchange(waiter.State, nullptr)->Resume();
        }
    }
    if (waiters.Holes * 8 >= waiters.List.size()) {
        std::erase_if(waiters.List, [](const Waiter& waiter) { return !waiter.State; });
        waiters.Holes = 0;
    }
}

void detail::DropWaits()
{
    WaitersAt(WaitPoint::Update) = {};
    WaitersAt(WaitPoint::EndOfFrame) = {};
}

} // namespace engine
