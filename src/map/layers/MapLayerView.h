#pragma once

#include "map/Fwd.h"

namespace QEL::Map {

/// The scene side of a map layer, as the map sees it. The layers give it its objects.
class MapLayerView : public Object
{
public:
    virtual void OnDestroy() = 0;
    /// Makes the visible objects again, after a template's asset changed.
    virtual void ReloadVisibleViews() = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool active() const = 0;
};

} // namespace QEL::Map
