#pragma once

#include "base/bytes/Bytes.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace QEL::Map {

namespace Nav {
class NaviMgr;
} // namespace Nav

/// A path that the navigation service calculated: its corners in world positions.
struct NavMeshPath
{
    std::vector<Vector3> corners;
};

/// The handle of navigation data added to the service.
using NavMeshDataInstance = int32_t;

/// The engine's navigation-mesh service: baked navigation data are added and removed, and paths are calculated on
/// them restricted to a mask of areas, where a triangle's area is its type and area k is bit (k mod 32). The data
/// are navigation mesh files in world positions. Any thread; calls do not overlap.
class NavMeshService
{
public:
    static NavMeshService& I();

    /// 0 when the data cannot be read.
    NavMeshDataInstance AddNavMeshData(ByteSpan data);
    void RemoveNavMeshData(NavMeshDataInstance instance);
    /// The first added data that connect the two points answer; false, with no corners, when none does.
    bool CalculatePath(Vector3 source, Vector3 target, int32_t areaMask, NavMeshPath& path);

    size_t DataCount() const;
    /// Removes every data, for the next start.
    void DeInit();

private:
    struct Data
    {
        NavMeshDataInstance instance = 0;
        std::shared_ptr<Nav::NaviMgr> finder;
        /// The highest triangle type of the data: the areas that masks switch.
        int maxType = 0;
        int32_t appliedMask = -1;
    };

    mutable std::mutex mLock;
    std::vector<Data> mData;
    NavMeshDataInstance mNextInstance = 0;
};

} // namespace QEL::Map
