/*
 * Converts native text to a Java string object for calls into Java.
 */
#include "ui/startup/AndroidUtils.h"

#include "engine/java/Java.h"

namespace QEL::UI::AndroidUtils {

JavaObject toJavaString(const std::string& text)
{
    return Java::New("java.lang.String", text);
}

} // namespace QEL::UI::AndroidUtils
