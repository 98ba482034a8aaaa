#pragma once

#include "map/touch/IMapTouchManager.h"

namespace QEL::Map {

/// The map's touches from `TouchManager`, which counts only those that belong to the map. Main thread only.
class MapTouchManagerProxy final : public IMapTouchManager
{
public:
    int touchCount() const override;
    Ptr<IMapTouch> GetTouch(int index) const override;
    int deviceTouchCount() const;
    void Update();
};

} // namespace QEL::Map
