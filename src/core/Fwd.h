#pragma once

#include "engine/Fwd.h"

namespace QEL {

using namespace engine;

} // namespace QEL
