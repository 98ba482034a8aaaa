/*
 * Keeps, for each settings class in use, the function that empties its slot, and calls them all on
 * request.
 */
#include "core/singleton/SingletonConfig.h"

#include "base/object/Immortal.h"

#include <vector>

namespace QEL {
namespace {

struct SettingsForgetters
{
    std::vector<void (*)()> Forgets;
};

std::vector<void (*)()>& Forgetters()
{
    return Immortal<SettingsForgetters>().Forgets;
}

} // namespace

namespace detail {

void RememberSingletonConfig(void (*forget)())
{
    // Not called here: it would re-enter the static initialiser that this call comes from.
    Forgetters().push_back(forget);
}

} // namespace detail

void ForgetSingletonConfigs()
{
    for (void (*forget)() : Forgetters()) {
        forget();
    }
}

} // namespace QEL
