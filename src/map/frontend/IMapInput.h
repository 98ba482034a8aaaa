#pragma once

#include "map/Fwd.h"

namespace QEL::Map {

/// The map's share of the touch input: the gestures that the map feeds and the switch that delivers touches to it.
/// The UI library has them; the world map's render side installs them in the front end. Main thread.
class IMapInput
{
public:
    virtual ~IMapInput() = default;

    virtual void Init() = 0;
    /// Once per frame, before the camera.
    virtual void Update() = 0;
    virtual void RegisterTouch() = 0;
    virtual void UnRegisterTouch() = 0;
    /// Gives a click to the pointer listener on the object tapped or one of its parents, if there is one.
    virtual void Tap(const Ref<Node>& hit) = 0;
};

} // namespace QEL::Map
