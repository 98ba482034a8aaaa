/*
 * Keeps one cleanup action per type name in a process-wide map. Cleanup leaves the entries in
 * place, so a later call runs them again without a new Register.
 */
#include "config/store/ConfigSet.h"

#include "base/containers/OrderedMap.h"
#include "base/object/Immortal.h"

#include <string>

namespace Cfg {
namespace {

struct State
{
    OrderedMap<std::string, void (*)()> ConfigCleanup;
};

} // namespace

void ConfigSet::Register(std::string_view type, void (*cleanup)())
{
    Immortal<State>().ConfigCleanup.insert_or_assign(std::string(type), cleanup);
}

void ConfigSet::Cleanup()
{
    for (const auto cleanup : Immortal<State>().ConfigCleanup.Values()) {
        if (cleanup) {
            cleanup();
        }
    }
}

} // namespace Cfg
