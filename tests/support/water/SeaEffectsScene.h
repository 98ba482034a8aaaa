#pragma once

#include "base/object/Ref.h"
#include "support/engine/BakedContent.h"
#include "support/engine/PixelTest.h"

#include <optional>
#include <string>

namespace engine {
class Camera;
class Node;
} // namespace engine

namespace HVN {
class HVN_CopyColor_CommandPass;
class HV_DynamicWaves;
class HV_FlowMap;
class HV_FluidsSimulation2D;
class HV_ShorelineWaves;
class WaterSystem;
} // namespace HVN

namespace test {

/// The sea's effects that the game itself does not switch on, in a scene of their own: a sea with a sandy shore whose
/// baked waves foam, a boat that leaves ripples, and a river along a spline that flows. The water's data folder is
/// written beside the baked content: the river's spline, flow map and pre-baked fluid state, the shore's waves and the
/// foam particles' animation, and a buoy that floats on the read-back heights. `DrawFrame` steps the effects that a
/// test has switched on, once a frame, as a host would.
class SeaEffectsScene : public PixelTest
{
public:
    /// With `bakeSea` the city's sea is baked as well, for the pre-baked waves, which takes a while.
    explicit SeaEffectsScene(bool bakeSea = false);
    ~SeaEffectsScene() override;

    /// Starts the shore: bakes its wave maps from the shoreline file and builds the foam.
    void StartShore();
    /// Starts the river's flow: reads its flow map and pre-baked fluid state.
    void StartFlow();
    /// Lets the sea show what lies under it: as the camera begins, a camera of everything but the water draws into a
    /// target, and the colour-copy pass copies that into the texture that the water samples.
    void StartColorCopy();
    void StopColorCopy();
    /// A frame of the effects that were started, then one drawn frame.
    void DrawFrame();

    base::Ref<HVN::WaterSystem> Sea;
    base::Ref<HVN::WaterSystem> River;
    base::Ref<engine::Node> Camera;
    base::Ref<engine::Node> Boat;
    /// Floats on the live waves, by the water's read-back of its heights.
    base::Ref<engine::Node> Buoy;
    base::Ref<HVN::HV_DynamicWaves> Ripples;
    base::Ref<HVN::HV_ShorelineWaves> Shore;
    base::Ref<HVN::HV_FlowMap> Flow;
    base::Ref<HVN::HV_FluidsSimulation2D> Fluids;
    base::Ptr<HVN::HVN_CopyColor_CommandPass> ColorCopy;
    /// Sees what the main camera sees, but the water.
    base::Ref<engine::Camera> OpaqueCamera;
    /// On the sea bed, in front of the shore.
    base::Ref<engine::Node> Reef;
    bool RunRipples = false;
    bool RunFluids = false;
    bool RunHeights = false;
    /// The foam's finest level: 3 and up keep the 385,871 particles of level 0 out.
    int FoamQuality = 3;

private:
    void WriteWaterData() const;

    std::optional<BakedContent> m_Content;
    bool m_ShoreStarted = false;
};

} // namespace test
