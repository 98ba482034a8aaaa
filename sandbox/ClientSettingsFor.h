#pragma once

#include "core/settings/ClientSettings.h"
#include "sandbox/Fwd.h"

namespace sandbox {

/// The settings that point a client at this run of the sandbox.
QEL::ClientSettings ClientSettingsFor(const Sandbox& sandbox);

} // namespace sandbox
