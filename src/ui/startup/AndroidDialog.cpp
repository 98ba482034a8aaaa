#include "ui/startup/AndroidDialog.h"

#include "engine/java/Java.h"

namespace QEL::UI::AndroidDialog {
namespace {

JavaObject DialogClickListener(Action<> action)
{
    return JavaObject("android.content.DialogInterface$OnClickListener")
        .Define("onClick", [action = std::move(action)](const JavaObject& /*dialog*/, int /*which*/) { action(); });
}

} // namespace

void ShowDialog(const std::string& title, const std::string& msg, const std::string& strConfirm,
                const std::string& strCancel, Action<> confirmAction, Action<> cancelAction)
{
    Java::New("android.app.AlertDialog$Builder", Java::CurrentActivity())
        .Call<JavaObject>("setTitle", title)
        .Call<JavaObject>("setMessage", msg)
        .Call<JavaObject>("setPositiveButton", strConfirm, DialogClickListener(std::move(confirmAction)))
        .Call<JavaObject>("setNegativeButton", strCancel, DialogClickListener(std::move(cancelAction)))
        .Call<JavaObject>("create")
        .Call("show");
}

} // namespace QEL::UI::AndroidDialog
