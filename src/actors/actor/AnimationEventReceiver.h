#pragma once

#include "base/object/Callback.h"
#include "engine/scene/Component.h"

#include <string>

namespace Q7::ScriptCore {

/// Sits beside the engine's animator of a model and passes its clips' "skillhit" events, with their integer, to the
/// one callback that the actor registered.
class AnimationEventReceiver : public engine::Component
{
public:
    static void RegisterType();

    void RegisterAnimationEventCallback(base::Callback<void(const std::string&, int)> cb)
    {
        m_IntEventCallback = std::move(cb);
    }
    void UnRegisterAnimationEventCallback() { m_IntEventCallback = nullptr; }

    /// Called by the animator for each event of that name.
    void skillhit(int val);

private:
    base::Callback<void(const std::string&, int)> m_IntEventCallback;
};

} // namespace Q7::ScriptCore
