#pragma once

#include "map/touch/IMapTouch.h"

namespace QEL {

using Map::MapTouchState;

/// What the UI under a screen point means to the world behind it.
struct UiCover
{
    bool IsOverUi = false;
    bool BlocksClick = false;
    bool BlocksDrag = false;
};

/// A touch of the map that `TouchManager` classifies against the UI, once in its life.
class ITouch : public Map::IMapTouch
{
public:
    /// Whether it has been classified.
    virtual bool debugFlagIsSet() const = 0;
    /// Whether it came down on the UI.
    virtual bool debugUIObj() const = 0;
    virtual void SetUiCover(UiCover cover) = 0;
};

} // namespace QEL
