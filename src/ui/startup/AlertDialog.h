#pragma once

#include "engine/java/JavaObject.h"
#include "ui/Fwd.h"

#include <string>

namespace QEL::UI {

class DialogClickListener;

/// The system's alert dialog, put together through the Java bridge and used once: set up, created and shown. Each
/// step throws `JavaException` where the bridge lacks it. For any thread.
class AlertDialog
{
public:
    /// A builder of Android's for the activity.
    explicit AlertDialog(JavaObject context);

    void setTitle(const std::string& title);
    void setMessage(const std::string& message);
    void setPositiveButton(const std::string& name, const DialogClickListener& confirmListener);
    void setNegativeButton(const std::string& name, const DialogClickListener& cancelListener);
    /// Makes the dialog, which `builder` then holds.
    void create();
    void show();

    JavaObject activity;
    /// The builder that the last step gave back, and after `create` the dialog.
    JavaObject builder;
};

} // namespace QEL::UI
