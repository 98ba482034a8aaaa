#pragma once

#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

namespace Q7::ScriptGame::City {

/// Asks the server to move the city on once the paddle wheel is repaired. Moving to the next scene belongs to the
/// scene flows, which follow the server's answer. Main thread only.
class PaddleWheelMgr final : public SingletonActivableSubModule<PaddleWheelMgr>
{
public:
    void SetActive(bool active) override { m_IsActive = active; }

    /// Sends the request and shows a tip when the answer arrives.
    static void StartPaddleWheelMove();
};

} // namespace Q7::ScriptGame::City
