#pragma once

#include <functional>

namespace test {

/// State of the process that each test must find as a new process has it, whatever the tests before it did: `save`
/// runs as every test starts, and the function that it gives runs as that test has ended, to put the state back. For
/// registries that tests fill with their own entries, such as windows made for one test. Gives true, for a constant at
/// namespace scope to be initialised with:
///
///     const bool kKept = test::KeepForEachTest([] { return [saved = Registry::Current()] { Registry::Restore(saved);
///     }; });
bool KeepForEachTest(std::function<std::function<void()>()> save);

/// A process-wide switch, hook or value that tests set: each test finds it as the test before it did, however that test
/// ended (a failed assertion skips what its body would have put back).
template <class T>
bool KeepValueForEachTest(T& variable)
{
    return KeepForEachTest([&variable]() -> std::function<void()> {
        if constexpr (requires { variable.load(); }) {
            return [&variable, before = variable.load()] { variable = before; };
        } else {
            return [&variable, before = variable] { variable = before; };
        }
    });
}

} // namespace test
