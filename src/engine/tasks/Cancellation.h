#pragma once

#include "base/object/CallbackList.h"
#include "engine/Fwd.h"

#include <atomic>
#include <memory>

namespace engine {

/// Tells work that it is no longer wanted. The default token is never cancelled. Any thread may ask it.
class CancellationToken
{
public:
    bool IsCancelled() const;
    /// Throws `Cancelled` if it is.
    void ThrowIfCancelled() const;
    /// The flag that turns true once it is cancelled, for one that asks often and wants one load to do it; valid while
    /// a copy of the token lives. None for the default token.
    const std::atomic<bool>* CancelledFlag() const;

    /// Runs `callback` inside the call that cancels; at once if that has happened. Main thread.
    CallbackId Register(Action<> callback) const;
    void Unregister(CallbackId id) const;

    bool operator==(const CancellationToken&) const = default;

private:
    friend class CancellationSource;
    struct State;

    std::shared_ptr<State> m_State;
};

/// Cancels its tokens, once. Copies share the state; assign a new source to start afresh. Main thread.
class CancellationSource
{
public:
    CancellationSource();
    /// A source that is also cancelled with `parent`.
    explicit CancellationSource(const CancellationToken& parent);
    CancellationSource(const CancellationSource&) = default;
    CancellationSource& operator=(const CancellationSource&) = default;

    const CancellationToken& Token() const { return m_Token; }
    bool IsCancelled() const { return m_Token.IsCancelled(); }

    void Cancel() const;
    /// Cancels in the first frame after `seconds` of real time.
    void CancelAfter(double seconds) const;

    bool operator==(const CancellationSource&) const = default;

private:
    CancellationToken m_Token;
};

} // namespace engine
