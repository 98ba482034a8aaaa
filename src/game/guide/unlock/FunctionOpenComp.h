#pragma once

#include "engine/scene/Component.h"
#include "game/Fwd.h"

#include <cstdint>

namespace Q7::ScriptGame::FunctionOpen {

/// Marks a UI node as the face of one game function: hidden, greyed under a lock, or open, as the function unlock
/// manager says. Main thread only.
class FunctionOpenComp final : public Component
{
public:
    static void RegisterType();

    /// Closed: hidden. Open: shown in colour. Otherwise locked: greyed under the lock, or hidden when the function's
    /// row wants it so; a function without a row stays visible.
    void UpdateFuncState();
    bool HasLock() const { return static_cast<bool>(m_LockObj); }
    Ref<Node> FuncNode() const { return m_FuncNode; }

    std::int32_t FuncId = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetClosed();
    void SetOpen();
    void SetLocked();
    void RemoveLock();
    void OnLockClick();

    Ref<Node> m_FuncNode;
    Ref<Node> m_LockPrefab;
    Ref<Node> m_LockObj;
};

} // namespace Q7::ScriptGame::FunctionOpen
