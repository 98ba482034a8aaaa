/*
 * Shows a two-button system alert for the current activity, wrapping each action in a listener and
 * running the steps of `AlertDialog` in order.
 */
#include "ui/startup/AndroidDialog.h"

#include "engine/java/Java.h"
#include "ui/startup/AlertDialog.h"
#include "ui/startup/DialogClickListener.h"

namespace QEL::UI::AndroidDialog {

void ShowDialog(const std::string& title, const std::string& msg, const std::string& strConfirm,
                const std::string& strCancel, Action<> confirmAction, Action<> cancelAction)
{
    const JavaObject activity = Java::CurrentActivity();
    // Both listeners end with this function, while the alert may still be open; their proxies
    // carry their own copies of the actions.
    const DialogClickListener confirmListener(std::move(confirmAction));
    const DialogClickListener cancelListener(std::move(cancelAction));
    AlertDialog dialog(activity);
    dialog.setTitle(title);
    dialog.setMessage(msg);
    dialog.setPositiveButton(strConfirm, confirmListener);
    dialog.setNegativeButton(strCancel, cancelListener);
    dialog.create();
    dialog.show();
}

} // namespace QEL::UI::AndroidDialog
