#pragma once

#include "core/Fwd.h"
#include "core/pool/IObjectAlive.h"

namespace QEL::ObjectAliveHandler {

/// Asks the cache once a minute, for as long as it lives and the run lasts, to release what has been idle for
/// `lifeTimeMs`. On a device with little memory both times are halved. A life time of 0 or less is ignored. Main thread
/// only.
void AutoRelease(const Ref<IObjectAlive>& cache, int lifeTimeMs);

} // namespace QEL::ObjectAliveHandler
