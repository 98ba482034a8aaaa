#pragma once

#include "base/math/Curve.h"
#include "engine/assets/Asset.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// Curves that every map shares. They are loaded with the configuration and kept for the tools that author maps.
class MapGlobalSetting final : public Asset
{
public:
    Curve forwardOffsetCurve;
    Curve forwardOffsetCurveAboveSplitHeight;
};

} // namespace QEL::Map
