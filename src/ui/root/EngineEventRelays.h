#pragma once

#include "base/object/Callback.h"
#include "engine/scene/Component.h"
#include "ui/Fwd.h"

#include <string>

// Like `LifecycleEventRelay`, these pass what the engine tells a component on to an object that is none.

namespace QEL::UI {

class EngineAnimationEventToCallback final : public Component
{
public:
    /// The method that the events of a clip name.
    void NewEvent(const std::string& text) { OnEngineAnimationEvent(text); }

    Action<const std::string&> OnEngineAnimationEvent;
};

/// Follows whether any camera sees the renderer on its node.
class EngineVisibleFuncToAction final : public Component
{
public:
    bool IsVisible() const { return m_IsVisible; }

    void OnBecameVisible() override { OnEngineVisible(m_IsVisible = true); }
    void OnBecameInvisible() override { OnEngineVisible(m_IsVisible = false); }

    Action<bool> OnEngineVisible;

private:
    bool m_IsVisible = false;
};

} // namespace QEL::UI
