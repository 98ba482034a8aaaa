#pragma once

#include "base/math/Quaternion.h"
#include "ui/Fwd.h"

namespace QEL::UI::QuaternionLib {

/// The rotation about y by the nearest whole degree, from a table. Any thread.
Quaternion GetAxisY(float angle);

} // namespace QEL::UI::QuaternionLib
