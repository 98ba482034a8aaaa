#pragma once

#include "engine/host/Screen.h"
#include "engine/scene/Component.h"
#include "script/Fwd.h"

namespace QEL {
class UISafeArea;
}

namespace Q7::ScriptCore {

/// Has the safe area of its node applied again when the phone turns from one landscape side to the other.
class ScreenOrientationChecker final : public Component
{
public:
    static void RegisterType();

private:
    void Awake() override;
    void Update() override;
    void Check();

    float _time = 0;
    Ref<UISafeArea> _padding;
    ScreenOrientation _curOrientation = ScreenOrientation::Portrait;
};

} // namespace Q7::ScriptCore
