/*
 * Makes singletons one at a time under a shared lock, and keeps for each class the function that
 * lets go of its instance.
 */
#include "core/singleton/Singleton.h"

#include "base/object/Immortal.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace QEL {
namespace {

struct Singletons
{
    // A singleton's constructor may ask for another.
    std::recursive_mutex Making;
    std::vector<void (*)()> Forgetters;
};

} // namespace

namespace detail {

void MakeSingleton(void (*make)(), void (*forget)())
{
    Singletons& singletons = base::Immortal<Singletons>();
    const std::scoped_lock lock(singletons.Making);
    // A class comes here again after `ForgetSingletons`, or when two threads race for its first
    // use, yet is noted once.
    if (std::ranges::find(singletons.Forgetters, forget) == singletons.Forgetters.end()) {
        singletons.Forgetters.push_back(forget);
    }
    make();
}

} // namespace detail

void ForgetSingletons()
{
    Singletons& singletons = base::Immortal<Singletons>();
    std::vector<void (*)()> forgetters;
    {
        const std::scoped_lock lock(singletons.Making);
        // The loop needs a copy, since a manager freed in it may ask for a singleton and so add to
        // the list.
        forgetters = singletons.Forgetters;
    }
    for (void (*forget)() : forgetters) {
        forget();
    }
}

} // namespace QEL
