/*
 * Wraps an action as a Java click listener, with both the proxy and `onClick` going through `Run`,
 * which skips an empty action.
 */
#include "ui/startup/DialogClickListener.h"

namespace QEL::UI {
namespace {

void Run(const Action<>& action)
{
    if (action) {
        action();
    }
}

} // namespace

// The proxy's lambda copies the member, not the parameter, which is already moved from, and
// captures no `this`, so it can outlive the object.
DialogClickListener::DialogClickListener(Action<> action)
    : action(std::move(action)),
      m_Proxy(JavaObject("android.content.DialogInterface$OnClickListener")
                  .Define("onClick", [kept = this->action](const JavaObject& /*dialog*/, int /*which*/) { Run(kept); }))
{}

void DialogClickListener::onClick(const JavaObject& /*dialog*/, int /*which*/) const
{
    Run(action);
}

} // namespace QEL::UI
