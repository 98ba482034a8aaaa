#pragma once

#include "core/Fwd.h"

namespace QEL::Map {

class IMapView;

} // namespace QEL::Map
