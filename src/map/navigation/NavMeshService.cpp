/*
 * Holds one path finder per added mesh and answers a query by trying them in the order they were
 * added. Parsing and building happen before the lock is taken, so a slow load does not hold up
 * queries. Each finder's area switches are brought in line with the query's mask before it
 * searches. The one mutex guards the list, the handle counter and the use of each finder's own
 * result buffer.
 */
#include "map/navigation/NavMeshService.h"

#include "map/navigation/GeoUtils.h"
#include "map/navigation/MeshCfg.h"
#include "map/navigation/NaviMgr.h"

#include <algorithm>

namespace QEL::Map {
namespace {

int32_t ToFixed(float v)
{
    return Geo::GeoUtils::SaturatingInt32(static_cast<double>(v * 1000.0f));
}

// Areas wrap at 32, so area 33 answers to bit 1. The unsigned cast keeps a negative mask from
// shifting in sign bits.
bool HasArea(int32_t mask, int area)
{
    return (static_cast<uint32_t>(mask) >> (area % 32) & 1U) != 0;
}

} // namespace

NavMeshService& NavMeshService::I()
{
    static NavMeshService service;
    return service;
}

NavMeshDataInstance NavMeshService::AddNavMeshData(ByteSpan data)
{
    const std::unique_ptr<Nav::MeshCfg> cfg = Nav::MeshCfg::CreateFromBytes(data);
    if (!cfg) {
        return 0;
    }
    // Every type gets a setting, so that every area can be switched by the mask.
    int maxType = 0;
    for (int32_t t = 0; t < cfg->TriangleCount(); ++t) {
        maxType = std::max<int>(maxType, cfg->GetTriangleType(t));
    }
    auto& settings = cfg->defaultTypeSettings();
    settings.resize(std::max(settings.size(), static_cast<size_t>(maxType) + 1));
    for (size_t type = 0; type < settings.size(); ++type) {
        if (!settings[type]) {
            settings[type].emplace(static_cast<uint16_t>(type), true);
        }
    }
    std::shared_ptr<Nav::NaviMgr> finder =
        Nav::NaviMgr::Create(ToFixed(cfg->minX()), ToFixed(cfg->minZ()), ToFixed(cfg->mapWidth()),
                             ToFixed(cfg->mapHeight()), cfg.get(), 0, true);
    if (!finder) {
        return 0;
    }
    const std::scoped_lock lock(mLock);
    // Counting up before use makes the first handle 1, which leaves 0 free to mean failure.
    mData.push_back({++mNextInstance, std::move(finder), maxType, -1});
    return mNextInstance;
}

void NavMeshService::RemoveNavMeshData(NavMeshDataInstance instance)
{
    const std::scoped_lock lock(mLock);
    std::erase_if(mData, [&](const Data& data) { return data.instance == instance; });
}

bool NavMeshService::CalculatePath(Vector3 source, Vector3 target, int32_t areaMask, NavMeshPath& path)
{
    path.corners.clear();
    const std::scoped_lock lock(mLock);
    for (Data& data : mData) {
        // Switching takes the finder's exclusive lock once per type, so it is skipped while the
        // mask stays the same.
        if (data.appliedMask != areaMask) {
            for (int type = 0; type <= data.maxType; ++type) {
                data.finder->SetRegionState(type, HasArea(areaMask, type));
            }
            data.appliedMask = areaMask;
        }
        const Geo::Coord from(ToFixed(source.x), ToFixed(source.z));
        const Geo::Coord to(ToFixed(target.x), ToFixed(target.z));
        // The corners live in the finder's own buffer, so they must be copied out before the lock
        // is released. Snapping to the outline is off: a point off this mesh yields no corners and
        // the next data are tried.
        const std::vector<Geo::Coord>& corners = data.finder->Route(from, to, nullptr, false, false);
        if (corners.empty()) {
            continue;
        }
        for (size_t i = 0; i < corners.size(); ++i) {
            // The search is flat, so heights are filled in: with source height 2 and target height
            // 5, three corners get 2, 2, 5.
            const float height = i + 1 == corners.size() ? target.y : source.y;
            path.corners.emplace_back(static_cast<float>(corners[i].X) / 1000, height,
                                      static_cast<float>(corners[i].Z) / 1000);
        }
        return true;
    }
    return false;
}

size_t NavMeshService::DataCount() const
{
    const std::scoped_lock lock(mLock);
    return mData.size();
}

void NavMeshService::DeInit()
{
    const std::scoped_lock lock(mLock);
    mData.clear();
    // Handles start from 1 again, so those kept from before must not be used.
    mNextInstance = 0;
}

} // namespace QEL::Map
