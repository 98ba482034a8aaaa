#pragma once

#include <cstdint>
#include <functional>

namespace QEL::Map {

/// What the game asks of a map's ground of tiles of varying sizes beside its viewport: the move between two detail
/// levels, which goes on over several frames, and who hears of it.
class IVaryingTileSizeTerrainLayer
{
public:
    virtual ~IVaryingTileSizeTerrainLayer() = default;

    /// Carries a change of detail level on by one frame.
    virtual void UpdateLODTransition() = 0;
    /// Called with (old level, new level) when a change of level begins.
    virtual void SetLODSwitchHandler(std::function<void(int32_t, int32_t)> handler) = 0;
    /// Above this camera height the handler hears the changes.
    virtual void SetLODSwitchHeight(float cameraHeight) = 0;
};

} // namespace QEL::Map
