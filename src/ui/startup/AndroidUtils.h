#pragma once

#include "engine/java/JavaObject.h"
#include "ui/Fwd.h"

#include <string>

namespace QEL::UI::AndroidUtils {

/// A new Java string with the text. Throws `JavaException` where the bridge has no strings.
JavaObject toJavaString(const std::string& text);

} // namespace QEL::UI::AndroidUtils
