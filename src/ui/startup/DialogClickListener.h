#pragma once

#include "base/object/Callback.h"
#include "engine/java/JavaObject.h"
#include "ui/Fwd.h"

namespace QEL::UI {

/// What one button of a system dialog runs, as the Java side's click listener. Each button has its own, so which
/// button was pressed is known without asking. For any thread: the action runs on the one that Android calls it on.
class DialogClickListener
{
public:
    explicit DialogClickListener(Action<> action);

    /// Runs the action, if there is one; the dialog and the button's number do not matter.
    void onClick(const JavaObject& dialog, int which) const;
    /// The listener that the Java side holds and calls; it stays usable after this object is gone.
    const JavaObject& Proxy() const { return m_Proxy; }

    const Action<> action;

private:
    JavaObject m_Proxy;
};

} // namespace QEL::UI
