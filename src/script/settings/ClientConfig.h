#pragma once

#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/assets/Asset.h"
#include "script/Fwd.h"

#include <string>

namespace Q7::ScriptCore {

/// The client's own tuning values, reached as `SingletonConfig<ClientConfig>::I()`.
class ClientConfig : public Asset
{
public:
    struct Building
    {
        Color PlacingColor;
        Color UnbuildableColor;
        /// How many cells a dropped building may jump to a free place.
        int DockingBlockRange = 0;
        /// Enlarges a building for the finger while it is being placed.
        float PlacingColliderScale = 1;
    };

    struct Widget
    {
        /// The scale of screen-space widgets, from the camera's lowest height at 0 to its highest at 1.
        Curve ScaleCurve;
    };

    struct Weather
    {
        float WholeDayTime = 0;
        float StartHour = 0;
    };

    struct BehaviorTree
    {
        std::string AssetRootPath;
    };

    static void RegisterType();

    /// Whether texts are shown as their keys.
    bool LcKeyMode = false;
    Building BuildingCfg;
    Widget WidgetCfg;
    Weather WeatherCfg;
    BehaviorTree BehaviorTreeCfg;
};

} // namespace Q7::ScriptCore
