/*
 * Carries a one-way flag from a source to its tokens through one shared state. Cancelling sets the
 * flag, runs the registered callbacks and then drops them. A source made from a parent token
 * registers such a callback with the parent, so cancellation travels down to children and not up.
 */
#include "engine/tasks/Cancellation.h"

#include "engine/tasks/Wait.h"

#include <atomic>

namespace engine {

struct CancellationToken::State
{
    // Without this, a long-lived parent would gather the entries of children that are gone.
    ~State() { Parent.Unregister(ParentEntry); }

    std::atomic<bool> Cancelled = false;
    CallbackList<> Callbacks;
    CancellationToken Parent;
    CallbackId ParentEntry{};

    // Takes its pointer by value, because a callback may drop the last source while the list is
    // still running.
    static void Cancel(std::shared_ptr<State> state)
    {
        // The exchange lets the first call through; a second one, even from inside a callback,
        // does nothing.
        if (state && !state->Cancelled.exchange(true)) {
            state->Callbacks.Invoke();
            state->Callbacks.Clear();
        }
    }
};

bool CancellationToken::IsCancelled() const
{
    return m_State && m_State->Cancelled;
}

const std::atomic<bool>* CancellationToken::CancelledFlag() const
{
    return m_State ? &m_State->Cancelled : nullptr;
}

void CancellationToken::ThrowIfCancelled() const
{
    if (IsCancelled()) {
        throw Cancelled();
    }
}

CallbackId CancellationToken::Register(Action<> callback) const
{
    if (IsCancelled()) {
        Guarded(callback);
    } else if (m_State) {
        return m_State->Callbacks.Add(std::move(callback));
    }
    // Nothing was stored, and `Unregister` on this token ignores the empty id.
    return {};
}

void CancellationToken::Unregister(CallbackId id) const
{
    // After cancellation the list is left to `Cancel`, which may be walking it right now and
    // clears it afterwards.
    if (m_State && !m_State->Cancelled) {
        m_State->Callbacks.Remove(id);
    }
}

CancellationSource::CancellationSource()
{
    m_Token.m_State = std::make_shared<CancellationToken::State>();
}

CancellationSource::CancellationSource(const CancellationToken& parent) : CancellationSource()
{
    m_Token.m_State->Parent = parent;
    // The weak pointer keeps the parent from holding the child alive. If the parent is already
    // cancelled, the callback runs here and the child starts out cancelled.
    m_Token.m_State->ParentEntry =
        parent.Register([child = std::weak_ptr(m_Token.m_State)] { CancellationToken::State::Cancel(child.lock()); });
}

void CancellationSource::Cancel() const
{
    CancellationToken::State::Cancel(m_Token.m_State);
}

void CancellationSource::CancelAfter(double seconds) const
{
    // The lambda captures nothing: its parameters are copied into the coroutine and so outlive
    // this call.
    [](CancellationSource source, double delay) -> Task<> {
        co_await DelayRealTime(delay, source.Token());
        source.Cancel();
    }(*this, seconds);
}

} // namespace engine
