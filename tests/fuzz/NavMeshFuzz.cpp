// Navigation meshes come with a map's content. Whatever their bytes, the reader gives a mesh or none, never
// allocates for a count that the bytes cannot hold, and a mesh that it gives can be searched from the main thread
// and from a worker without reading outside its tables.

#include "FuzzChecks.h"
#include "base/log/Log.h"
#include "base/object/Object.h"
#include "map/navigation/MeshCfg.h"
#include "map/navigation/NaviMgr.h"

#include <string_view>

namespace {

/// Every damaged input logs why it failed; printing that would cost more than the read.
using QEL::Map::Geo::Coord;

/// The middle of a triangle of the mesh, or the origin.
Coord Centre(const QEL::Map::Nav::MeshCfg& cfg, int32_t triangle)
{
    const auto& indices = *cfg.triangles();
    const auto& vertices = *cfg.vertices();
    if (triangle < 0 || static_cast<size_t>(triangle) * 3 + 2 >= indices.size()) {
        return {};
    }
    int64_t x = 0;
    int64_t z = 0;
    for (size_t k = 0; k < 3; ++k) {
        const Coord c = vertices[static_cast<size_t>(indices[static_cast<size_t>(triangle) * 3 + k])];
        x += c.X;
        z += c.Z;
    }
    return {static_cast<int32_t>(x / 3), static_cast<int32_t>(z / 3)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace QEL::Map::Nav;
    fuzz::SilenceTheLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<MeshCfg> cfg = text.starts_with('[') ? MeshCfg::CreateFromJsonText(text)
                                                               : MeshCfg::CreateFromBytes(base::ByteSpan(data, size));
    if (cfg) {
        const auto fixed = [](float v) { return static_cast<int32_t>(v * 1000); };
        const std::unique_ptr<NaviMgr> finder =
            NaviMgr::Create(fixed(cfg->minX()), fixed(cfg->minZ()), fixed(cfg->mapWidth()), fixed(cfg->mapHeight()),
                            cfg.get(), 0, true);
        if (finder) {
            const int32_t last = cfg->TriangleCount() - 1;
            const Coord a = Centre(*cfg, 0);
            const Coord b = Centre(*cfg, last);
            finder->Route(a, b, nullptr, false, true);
            const std::unique_ptr<ThreadContext> worker = finder->CreateThreadContext(true);
            finder->Route(b, a, worker.get(), true, true);
            finder->SetRegionState(1, false);
            finder->Route(a, Centre(*cfg, last / 2), nullptr, false, false);
            finder->GetIntersectedRegionIDs(a.ToVector2().x, a.ToVector2().y, 10);
            finder->OnDestroy();
        }
    }
    base::FreeReleasedObjects();
    return 0;
}
