#pragma once

#include "water/Fwd.h"

#include <string_view>

namespace HVN {

/// The water renderer's fixed settings and the names of its data folders. Constants only; any thread.
struct HVN_Settings
{
    struct Water
    {
        static constexpr int DefaultWaterQueue = 2999;
        /// The render layer of the water mesh: a camera must draw it to show water.
        static constexpr int WaterLayer = 4;
        /// How far the camera drifts sideways before the endless sea follows it, in metres.
        static constexpr float UpdatePositionEveryMeters = 5;
        static constexpr int MaxNormalsAnisoLevel = 4;
        static constexpr int MaxRefractionDispersion = 5;
        static constexpr int DefaultCubemapCullingMask = 32;
        static constexpr float DomainSize_LOD2 = 100;
        /// Half the side of the finest square of the endless sea, in metres.
        static constexpr float MeshChunkSize = 40;
        static constexpr float TesselationMeshChunkSize = 10;
        static constexpr int SplineRiverMinVertexCount = 5;
        static constexpr int SplineRiverMaxVertexCount = 25;
    };

    struct DataPaths
    {
        static constexpr std::string_view CausticFolder = "CausticMaps";
        static constexpr std::string_view CausticDepthTexture = "HV_CausticDepthTexture";
        static constexpr std::string_view CausticDepthData = "HV_CausticDepthData";
        static constexpr std::string_view FlowmapFolder = "FlowMaps";
        static constexpr std::string_view FlowmapTexture = "FlowMapTexture";
        static constexpr std::string_view FlowmapData = "FlowMapData";
        static constexpr std::string_view SplineFolder = "Splines";
        static constexpr std::string_view SplineData = "SplineData";
    };

    struct Shoreline
    {
        static constexpr int ShadowParticlesDivider = 4;
    };

    struct Reflection
    {
        /// Uploaded every frame, as the brightest that the sun's glint may get.
        static constexpr float MaxSunStrength = 3;
    };
};

} // namespace HVN
