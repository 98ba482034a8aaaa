#pragma once

#include "engine/java/JavaObject.h"
#include "sdk/Fwd.h"

#include <string>
#include <vector>

namespace ZUB {

/// A `java.util.ArrayList` as the Java side hands it over and takes it: `size`, `get`, `add`, `addAll`, `clear`.
/// For any thread.
class JavaArrayList
{
public:
    static constexpr const char* kJavaClass = "java.util.ArrayList";

    /// Makes the class known to the desktop's Java side; a phone has it.
    static void Install();

    /// A new list of the Java side's class, or the desktop's when the class is unknown.
    static JavaObject New(const std::vector<JavaValue>& items = {});
    /// The elements of a Java list; none for a null handle.
    static std::vector<JavaValue> Items(const JavaObject& list);
};

/// An object of the Java side built as its builder is: each named setter keeps its value as a field of that name,
/// and `build` gives the object. The setters give nothing back, so callers do not chain them. For the desktop's
/// stand-ins.
JavaObject DesktopBuilder(const std::string& className, const std::vector<std::string>& setters);

} // namespace ZUB
