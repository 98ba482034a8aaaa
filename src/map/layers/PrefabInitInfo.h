#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/data/TileObjectType.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace QEL::Map {

/// The highest quality level, at which a template is never left out.
inline constexpr int16_t kAnyQuality = 32767;

/// What every object of one template of the front layer shares: its asset, its footprint relative to the object's
/// position, its rotation, scale and height, and the instancing groups that draw it (-1: a scene object).
struct PrefabInitInfo1
{
    PrefabInitInfo1() = default;
    /// The filter mask is the file's and is not kept.
    PrefabInitInfo1(std::string prefabPath, float boundsMinX, float boundsMinZ, float boundsWidth, float boundsHeight,
                    Quaternion rotation, Vector3 scale, float y, int16_t maxVisibleQuality,
                    DecorationObjectHidingFilterMask /*mask*/, int32_t meshGroupIndex, int32_t shadowGroupIndex)
        : prefabPath(std::move(prefabPath)),
          boundsWidth(boundsWidth),
          boundsHeight(boundsHeight),
          boundsMinX(boundsMinX),
          boundsMinZ(boundsMinZ),
          rotation(rotation),
          scale(scale),
          y(y),
          meshGroupIndex(meshGroupIndex),
          shadowGroupIndex(shadowGroupIndex),
          maxVisibleQuality(maxVisibleQuality)
    {}

    std::string prefabPath;
    float boundsWidth = 0;
    float boundsHeight = 0;
    float boundsMinX = 0;
    float boundsMinZ = 0;
    Quaternion rotation = Quaternion::Identity;
    Vector3 scale = Vector3::One;
    float y = 0;
    int32_t meshGroupIndex = -1;
    int32_t shadowGroupIndex = -1;
    int16_t maxVisibleQuality = kAnyQuality;
};

/// The template of the decoration and border layers: as the front layer's, with one asset per material state.
struct PrefabInitInfo2
{
    PrefabInitInfo2() = default;
    /// The cull flag and the filter mask are the file's and are not kept.
    PrefabInitInfo2(std::vector<std::string> prefabPathForEachCustomType, float boundsMinX, float boundsMinZ,
                    float boundsWidth, float boundsHeight, Quaternion rotation, Vector3 scale, float y,
                    bool /*cullable*/, DecorationObjectHidingFilterMask /*mask*/, int32_t meshGroupIndex,
                    int32_t meshShadowGroupIndex)
        : prefabPathForEachCustomType(std::move(prefabPathForEachCustomType)),
          boundsWidth(boundsWidth),
          boundsHeight(boundsHeight),
          boundsMinX(boundsMinX),
          boundsMinZ(boundsMinZ),
          rotation(rotation),
          scale(scale),
          y(y),
          meshGroupIndex(meshGroupIndex),
          meshShadowGroupIndex(meshShadowGroupIndex)
    {}

    /// The asset of a material state; a state below 0 gives the ordinary one, one past the end the last. Empty
    /// without assets.
    const std::string& GetPrefabPath(int32_t state) const
    {
        static const std::string none;
        if (prefabPathForEachCustomType.empty()) {
            return none;
        }
        const auto last = static_cast<int32_t>(prefabPathForEachCustomType.size()) - 1;
        return prefabPathForEachCustomType[static_cast<size_t>(std::clamp(state, 0, last))];
    }

    /// Entry 0 is the ordinary asset.
    std::vector<std::string> prefabPathForEachCustomType;
    float boundsWidth = 0;
    float boundsHeight = 0;
    float boundsMinX = 0;
    float boundsMinZ = 0;
    Quaternion rotation = Quaternion::Identity;
    Vector3 scale = Vector3::One;
    float y = 0;
    int32_t meshGroupIndex = -1;
    int32_t meshShadowGroupIndex = -1;
    int16_t maxVisibleQuality = kAnyQuality;
};

} // namespace QEL::Map
