#pragma once

#include "core/sdkhost/SDKBase.h"

namespace QEL {

/// The log-in's place among the plug-ins. The log-in itself runs through the game-services SDK.
class SDKLogin final : public SDKBase
{
public:
    /// Registers the plug-in. Run it before the first scene loads.
    static void Bootstrap();
};

} // namespace QEL
