#pragma once

#include "core/sdkhost/SDKBase.h"

namespace QEL {

/// The log-in's place among the plug-ins. The log-in itself runs through the game-services SDK.
class SDKLogin final : public SDKBase
{
public:
    /// Registers a new plug-in and keeps it in `_inst`; a failure is a warning. Run it before the first scene loads.
    static void Bootstrap();

    static inline Ptr<SDKLogin> _inst; // NOLINT(readability-identifier-naming): the plug-ins' common name
};

} // namespace QEL
