#pragma once

#include "core/Fwd.h"

#include <string>

namespace QEL {

/// A plug-in of `SDKMgr`. All calls come on the main thread.
class SDKBase : public Object
{
public:
    /// Lower ones start first.
    int Order = 0;
    std::string IdentifyID = "SDKBase";

    virtual void SDKInit() {}
    virtual void SDKUpdate() {}
    virtual void SDKAppFocusChange(bool /*isFocus*/) {}
    virtual void SDKAppPauseChange(bool /*isPause*/) {}
};

} // namespace QEL
