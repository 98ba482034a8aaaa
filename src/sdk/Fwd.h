#pragma once

#include "engine/Fwd.h"

namespace ZUB {

using namespace engine;

} // namespace ZUB
