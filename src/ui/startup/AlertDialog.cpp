/*
 * Builds an Android alert through calls into Java. Each setter, and `create` too, replaces
 * `builder` with the object that its call returned, so the next step works on that result. `show`
 * then acts on whatever `builder` holds.
 */
#include "ui/startup/AlertDialog.h"

#include "engine/java/Java.h"
#include "ui/startup/AndroidUtils.h"
#include "ui/startup/DialogClickListener.h"

namespace QEL::UI {

// `activity` is declared before `builder`, so it is filled by the time the builder reads it;
// `context` has been moved from by then.
AlertDialog::AlertDialog(JavaObject context)
    : activity(std::move(context)), builder(Java::New("android.app.AlertDialog$Builder", activity))
{}

void AlertDialog::setTitle(const std::string& title)
{
    builder = builder.Call<JavaObject>("setTitle", AndroidUtils::toJavaString(title));
}

void AlertDialog::setMessage(const std::string& message)
{
    builder = builder.Call<JavaObject>("setMessage", AndroidUtils::toJavaString(message));
}

void AlertDialog::setPositiveButton(const std::string& name, const DialogClickListener& confirmListener)
{
    builder = builder.Call<JavaObject>("setPositiveButton", AndroidUtils::toJavaString(name), confirmListener.Proxy());
}

void AlertDialog::setNegativeButton(const std::string& name, const DialogClickListener& cancelListener)
{
    builder = builder.Call<JavaObject>("setNegativeButton", AndroidUtils::toJavaString(name), cancelListener.Proxy());
}

void AlertDialog::create()
{
    // From here on `builder` is the dialog, which has no `setPositiveButton` or
    // `setNegativeButton`, so the buttons must be set before.
    builder = builder.Call<JavaObject>("create");
}

void AlertDialog::show()
{
    builder.Call("show");
}

} // namespace QEL::UI
