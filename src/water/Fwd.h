#pragma once

#include "engine/Fwd.h"

namespace HVN {

using namespace base;

} // namespace HVN
