#pragma once

#include "core/frame/FrameUpdateRegistry.h"
#include "engine/streams/Subject.h"

#include <algorithm>
#include <map>

namespace QEL {

template <class T>
class StateMachineBuilder;

/// A state machine over the values of an enumeration. Main thread only.
///
///     m_Machine = StateMachine<Job>::CreateOf().SetEnterStateHandle(Job::Eat, {this, &Worker::SitDown}).Build();
///
/// A state with an exit-transition handle is left only in the first frame in which that handle answers true.
template <class T>
class StateMachine final : public Object
{
public:
    struct Handles
    {
        Action<> Enter;
        Action<> Update;
        Action<> Exit;
        Action<> ExitTransitionStart;
        Callback<bool()> ExitTransition;
    };

    static StateMachineBuilder<T> CreateOf() { return {}; }

    /// Enters the default state, and takes part in the frame update if any state has a use for it.
    StateMachine(T defaultState, std::map<T, Handles> handles)
        : m_DefaultState(defaultState), m_CurrentState(defaultState), m_Handles(std::move(handles))
    {
        m_Current = &HandlesOf(defaultState);
        m_CurrentUpdates = static_cast<bool>(m_Current->Update);
        m_Current->Enter();
        const auto needsFrames = [](const auto& state) { return state.second.Update || state.second.ExitTransition; };
        if (std::ranges::any_of(m_Handles, needsFrames)) {
            m_TakesFrames = true;
            FrameUpdateRegistry::I().RegisterUpdate(this, &StateMachine::Update);
            RestWhileIdle();
        }
    }

    /// Still the old state while the new one's enter handle runs.
    T CurrentState() const { return m_CurrentState; }

    /// From now on keeps `*copy` equal to `CurrentState()`, changing it at the same moment, while `owner`, the object
    /// that holds it, lives; a null copy stops that. An owner whose frame reads the state of its machine reads its own
    /// copy, beside what else it reads, and not the machine.
    void MirrorStateTo(const Ref<const Object>& owner, T* copy)
    {
        m_MirrorOwner = copy ? owner : nullptr;
        m_Mirror = copy;
        Mirror();
    }

    /// Whether a deferred exit has started and waits for its handle to let go.
    bool IsLeaving() const { return m_IsLeaving; }
    /// The state that a deferred exit will enter.
    T PendingState() const { return m_TransitionState; }

    /// (new, old) after each completed change.
    const Observable<T, T>& OnStateChange() const { return m_StateChange; }

    /// Changing to the current state leaves and enters it again. During a deferred exit it only replaces the target.
    void ChangeState(T newState)
    {
        if (!m_Current->ExitTransition) {
            SetState(newState);
            return;
        }
        if (!m_IsLeaving) {
            m_Current->ExitTransitionStart();
            m_IsLeaving = true;
            RestWhileIdle();
        }
        m_TransitionState = newState;
    }

    void ResetState() { ChangeState(m_DefaultState); }

    /// Leaves the current state, and ends the updates, the stream and the handles.
    void Dispose()
    {
        FrameUpdateRegistry::I().UnregisterUpdate(this);
        m_Current->Exit();
        m_StateChange.Dispose();
        m_Current = &None();
        m_CurrentUpdates = false;
        m_TakesFrames = false;
        m_Handles.clear();
    }

private:
    static const Handles& None()
    {
        static const Handles none;
        return none;
    }

    const Handles& HandlesOf(T state) const
    {
        const auto found = m_Handles.find(state);
        return found == m_Handles.end() ? None() : found->second;
    }

    void SetState(T newState)
    {
        const T oldState = m_CurrentState;
        m_Current->Exit();
        HandlesOf(newState).Enter();
        // Found again: an enter action that disposes of the machine has freed the handles that it ran from.
        m_CurrentState = newState;
        Mirror();
        m_Current = &HandlesOf(newState);
        m_CurrentUpdates = static_cast<bool>(m_Current->Update);
        RestWhileIdle();
        m_StateChange.OnNext(newState, oldState);
    }

    void Update()
    {
        if (m_CurrentUpdates) {
            m_Current->Update();
        }
        if (m_IsLeaving && m_Current->ExitTransition()) {
            SetState(m_TransitionState);
            m_IsLeaving = false;
            RestWhileIdle();
        }
    }

    void Mirror() const
    {
        if (m_Mirror && m_MirrorOwner) {
            *m_Mirror = m_CurrentState;
        }
    }

    /// A frame of a machine whose state has no update and that does not wait to leave does nothing, so the machine's
    /// place in the frame's updates is skipped until it has something to do: most of the time, for most of a city's
    /// workers.
    void RestWhileIdle()
    {
        const bool idle = !m_CurrentUpdates && !m_IsLeaving;
        if (m_TakesFrames && idle != m_Resting) {
            m_Resting = idle;
            FrameUpdateRegistry::I().PauseUpdate(this, idle);
        }
    }

    const T m_DefaultState;
    T m_CurrentState;
    T m_TransitionState{};
    bool m_IsLeaving = false;
    // Whether the current state's handles hold an update: most states have none, and a frame then reads no more of
    // the machine than this first line of it.
    bool m_CurrentUpdates = false;
    // Whether the machine has a place in the frame's updates, and whether that place is skipped while it is idle.
    bool m_TakesFrames = false;
    bool m_Resting = false;
    const Handles* m_Current = &None(); // those of m_CurrentState, found once a change rather than every frame
    std::map<T, Handles> m_Handles;
    Subject<T, T> m_StateChange;
    Ref<const Object> m_MirrorOwner;
    T* m_Mirror = nullptr;
};

/// Collects the handles of a `StateMachine`. A later call for the same state and kind replaces the earlier.
template <class T>
class StateMachineBuilder
{
    using Handles = typename StateMachine<T>::Handles;

public:
    auto& SetDefaultState(T state)
    {
        m_DefaultState = state;
        return *this;
    }

    auto& SetEnterStateHandle(T state, Action<> action) { return Set(state, &Handles::Enter, action); }
    /// Runs every frame.
    auto& SetStateHandle(T state, Action<> action) { return Set(state, &Handles::Update, action); }
    auto& SetExitStateHandle(T state, Action<> action) { return Set(state, &Handles::Exit, action); }

    auto& SetExitTransitionStartHandle(T state, Action<> action)
    {
        return Set(state, &Handles::ExitTransitionStart, action);
    }

    auto& SetExitTransitionHandle(T state, Callback<bool()> mayLeave)
    {
        return Set(state, &Handles::ExitTransition, mayLeave);
    }

    Ptr<StateMachine<T>> Build() const { return New<StateMachine<T>>(m_DefaultState, m_Handles); }

private:
    template <class Handle>
    StateMachineBuilder& Set(T state, Handle Handles::* kind, const Handle& handle)
    {
        m_Handles[state].*kind = handle;
        return *this;
    }

    T m_DefaultState{};
    std::map<T, Handles> m_Handles;
};

} // namespace QEL
