#pragma once

#include "core/Fwd.h"
#include "engine/assets/Asset.h"

namespace QEL {

/// The base of the framework's settings assets.
class QELProjectSetting : public Asset
{};

} // namespace QEL
