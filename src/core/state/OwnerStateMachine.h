#pragma once

namespace QEL {

/// A state of an `OwnerStateMachine<T>`.
template <class T>
class IState
{
public:
    virtual ~IState() = default;

    virtual void Init() {}
    virtual void DeInit() {}
    virtual void Enter(T& owner) = 0;
    virtual void Execute(T& owner) = 0;
    virtual void Exit(T& owner) = 0;
};

/// A state machine whose states are objects that act on an owner. The owner keeps the machine and the states, and
/// calls `Update` itself. For states that are values of an enumeration see `StateMachine`.
template <class T>
class OwnerStateMachine
{
public:
    explicit OwnerStateMachine(T& owner) : m_Owner(owner) {}

    IState<T>* CurrentState() const { return m_Current; }
    IState<T>* PreviousState() const { return m_Previous; }
    bool IsInState(const IState<T>* state) const { return m_Current == state; }

    /// Runs before the current state in every update. It is neither entered nor left.
    void SetGlobalState(IState<T>* state) { m_Global = state; }

    void ChangeState(IState<T>* newState)
    {
        if (newState == m_Current) {
            return;
        }
        m_Previous = m_Current;
        if (m_Previous) {
            m_Previous->Exit(m_Owner);
        }
        m_Current = newState;
        if (newState) {
            newState->Enter(m_Owner);
        }
    }

    void Update()
    {
        if (m_Global) {
            m_Global->Execute(m_Owner);
        }
        if (m_Current) {
            m_Current->Execute(m_Owner);
        }
    }

private:
    T& m_Owner;
    IState<T>* m_Current = nullptr;
    IState<T>* m_Previous = nullptr;
    IState<T>* m_Global = nullptr;
};

} // namespace QEL
