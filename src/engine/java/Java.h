#pragma once

#include "engine/Fwd.h"
#include "engine/java/JavaObject.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The bridge to the phone's Java side. No virtual machine runs here: the host or a test registers the classes that
/// exist, and asking for any other throws JavaException, as it does on a phone that lacks it. For any thread.
class Java
{
public:
    /// The static method that New() calls.
    static constexpr std::string_view kConstructor = "<init>";

    /// The static side of a class.
    static JavaObject Class(std::string_view name);

    template <class... Args>
    static JavaObject New(std::string_view className, const Args&... arguments)
    {
        return Class(className).Call<JavaObject>(kConstructor, arguments...);
    }

    /// The game's activity. It has no members but those that the host defines on it.
    static JavaObject CurrentActivity();

    /// Makes a class known, and gives its static side for Define() and Set().
    static JavaObject RegisterClass(const std::string& name);

    /// For registered classes: runs work on the Java side's own thread, in order, as their listeners expect.
    /// What the work throws is logged.
    static void Post(std::function<void()> work);
    /// Waits until all posted work has run.
    static void Flush();
    /// Flushes, ends the thread, and forgets all classes and the activity.
    static void Reset();
};

} // namespace engine
