#pragma once

#include "core/vibration/VibrateAction.h"
#include "engine/assets/Asset.h"

namespace QEL {

/// A vibration as an asset.
class VibrationScheme : public Asset
{
public:
    Ptr<VibrateAction> DefaultAction;

    static void RegisterType();
};

} // namespace QEL
