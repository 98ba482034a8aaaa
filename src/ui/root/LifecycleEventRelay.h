#pragma once

#include "base/object/Callback.h"
#include "engine/scene/Component.h"
#include "ui/Fwd.h"

namespace QEL::UI {

/// Passes the life cycle of its node on to an object that is no component.
class LifecycleEventRelay final : public Component
{
public:
    Action<> OnEngineAwake;
    Action<> OnEngineStart;
    Action<> OnEngineUpdate;
    Action<> OnEngineEnable;
    Action<> OnEngineDisable;
    Action<> OnEngineDestroy;

private:
    void Awake() override { OnEngineAwake(); }
    void Start() override { OnEngineStart(); }
    void Update() override { OnEngineUpdate(); }
    void OnEnable() override { OnEngineEnable(); }
    void OnDisable() override { OnEngineDisable(); }
    void OnDestroy() override { OnEngineDestroy(); }
};

using EngineEventFuncToAction = LifecycleEventRelay;

} // namespace QEL::UI
