#pragma once

#include "ui/Fwd.h"

namespace Q7 {

using namespace QEL;
using namespace QEL::UI;

} // namespace Q7
