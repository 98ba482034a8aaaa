#pragma once

#include "base/object/Callback.h"
#include "ui/Fwd.h"

#include <string>

namespace QEL::UI::AndroidDialog {

/// Shows the system's own alert, which needs no asset of the game. The actions run on the thread on which the Java
/// bridge delivers the button. Throws `JavaException` where the bridge has no such classes.
void ShowDialog(const std::string& title, const std::string& msg, const std::string& strConfirm,
                const std::string& strCancel, Action<> confirmAction, Action<> cancelAction = {});

} // namespace QEL::UI::AndroidDialog
