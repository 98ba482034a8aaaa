#pragma once

#include "map/Fwd.h"
#include "net/Fwd.h"

namespace Q7 {

using namespace QEL;

} // namespace Q7
