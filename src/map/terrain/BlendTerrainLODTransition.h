#pragma once

#include "base/math/Vector3.h"
#include "map/utils/Ticker.h"

#include <cstdint>
#include <memory>

namespace QEL::Map {

/// Performs what the player sees while a ground switches to or from its coarsest level. Main thread.
class IGroundLayerLODSwitchTransitionHandler
{
public:
    virtual ~IGroundLayerLODSwitchTransitionHandler() = default;

    virtual void OnDestroy() = 0;
    /// A switch from lastLOD to curLOD begins around the map's view centre.
    virtual void OnStartTransition(int32_t lastLOD, int32_t curLOD, float forceToCameraHeight,
                                   Vector3 newViewCenter) = 0;
    virtual void OnFinishTransition(int32_t lastLOD, int32_t curLOD, float forceToCameraHeight) = 0;
    /// Brings the picture to that share of the switch, from 0 to 1; the result means finished, and counts only when
    /// the duration is not positive.
    virtual bool UpdateTransition(int32_t lastLOD, int32_t curLOD, float percentage) = 0;
    /// In seconds.
    virtual float GetTransitionDuration() = 0;
};

/// The switch of a ground to or from its coarsest level, timed by frame time and drawn by a handler. Without a
/// handler a switch finishes at once. Main thread.
class BlendTerrainLODTransition
{
public:
    void Start(int32_t startLOD, int32_t endLOD, float forceToCameraHeight, Vector3 newViewCenter);
    /// True once finished.
    bool Update(float forceToCameraHeight);
    void OnDestroy();

    void SetHandler(std::shared_ptr<IGroundLayerLODSwitchTransitionHandler> handler)
    {
        lodSwitchHandler = std::move(handler);
    }

    float lodSwitchHeight = 0;
    int32_t startLOD = 0;
    int32_t endLOD = 0;
    Ticker transitionTicker;
    std::shared_ptr<IGroundLayerLODSwitchTransitionHandler> lodSwitchHandler;
    bool started = false;
};

} // namespace QEL::Map
