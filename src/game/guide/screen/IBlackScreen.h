#pragma once

#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>

namespace Q7::ScriptGame::Guide {

/// A window of the black screen: it fades in, plays what it shows, and fades out. A window may serve one entry after
/// another; each step acts only while the entry it began for is still the window's current one.
class IBlackScreen
{
public:
    virtual ~IBlackScreen() = default;

    virtual engine::Task<> Enter(float fadeTime) = 0;
    virtual engine::Task<> Playing() = 0;
    virtual engine::Task<> Exit(float fadeTime) = 0;

    /// A newer entry takes the window over: the waiting steps of the earlier ones end without a further effect.
    void BeginEntry() { ++m_Entry; }

protected:
    /// Tells, for as long as the step that asks lasts, whether the window still serves the entry it serves now.
    std::function<bool()> StillCurrent() const
    {
        return [this, entry = m_Entry] { return entry == m_Entry; };
    }

private:
    int64_t m_Entry = 0;
};

} // namespace Q7::ScriptGame::Guide
