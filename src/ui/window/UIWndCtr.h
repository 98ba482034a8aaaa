#pragma once

#include "base/object/Object.h"
#include "ui/Fwd.h"

#include <string>

namespace QEL::UI {

/// The base of a class that holds a window's behaviour apart from the window, which calls it from its own hooks.
class UIWndCtr : public Object
{
public:
    virtual void OnShown() { OnRegisterEvents(); }
    virtual void OnHidden() { OnUnRegisterEvents(); }
    virtual void OnDestroyed() { OnUnRegisterEvents(); }

    virtual void OnRegisterEvents() {}
    virtual void OnUnRegisterEvents() {}

    virtual int TryGetFocusListItemById(const std::string& /*listPath*/, int /*targetCfgId*/) { return 0; }
};

} // namespace QEL::UI
